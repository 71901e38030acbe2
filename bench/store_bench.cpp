// Progress store costs: a write that is flushed at once (as "sayi" on each delivery), the level-finish
// batch, a read from memory, and opening a store of a played-through game.
// Flushed writes report the median and 99th percentile of single flushes in microseconds.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : ".";
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string Store() const { return path_ + "/progress.db"; }

private:
    std::string path_;
};

// The keys of a game played through `levels` levels.
void FillPlayedGame(eng::ProgressStore& store, int levels) {
    for (int level = 0; level < levels; ++level) {
        store.SetInt(eng::CompositeKey("Star", level), 3);
        store.SetFloat(eng::CompositeKey("TruckMinutes", level), 1.0f);
        store.SetFloat(eng::CompositeKey("TruckSeconds", level), 12.5f);
    }
    for (const char* key : {"TruckLevelID", "TruckLevelNum", "Coins", "LevelXP", "TotalPassed", "AmbientSound"})
        store.SetInt(key, 1);
}

double Percentile(std::vector<double> sorted, double fraction) {
    if (sorted.empty()) return 0.0;
    std::sort(sorted.begin(), sorted.end());
    size_t index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size())));
    return sorted[index];
}

// state.range(0): keys changed before each flush (1 = a delivery, 7 = a won level).
void BM_FlushedWrite(benchmark::State& state) {
    eng::Log::SetStderr(false);
    BenchDir dir;
    eng::ProgressStore store(dir.Store());
    FillPlayedGame(store, 100);
    store.Flush();
    const char* keys[] = {"sayi", "Star7", "TruckMinutes7", "TruckSeconds7", "Coins", "LevelXP", "TotalPassed"};
    const int changed = int(std::min<int64_t>(state.range(0), std::size(keys)));
    std::vector<double> micros;
    int counter = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ++counter;
        for (int k = 0; k < changed; ++k) store.SetInt(keys[k], counter);
        if (!store.Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_FlushedWrite)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
    eng::Log::SetStderr(false);
    BenchDir dir;
    eng::ProgressStore store(dir.Store());
    FillPlayedGame(store, 100);
    std::vector<std::string> keys;
    for (int level = 0; level < 100; ++level) keys.push_back(eng::CompositeKey("Star", level));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[next]));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_Read);

// state.range(0): levels played (3 keys each).
void BM_Open(benchmark::State& state) {
    eng::Log::SetStderr(false);
    BenchDir dir;
    {
        eng::ProgressStore store(dir.Store());
        FillPlayedGame(store, int(state.range(0)));
    }
    for (auto _ : state) {
        eng::ProgressStore store(dir.Store());
        benchmark::DoNotOptimize(store.GetInt("TruckLevelNum"));
    }
}
BENCHMARK(BM_Open)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
