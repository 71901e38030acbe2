// Progress store costs: a write that is flushed at once (as "sayi" on each delivery), the level-finish
// batch, a read from memory, and opening a store of a played-through game.
// Flushed writes report the median and 99th percentile of single flushes in microseconds, alone on
// the disk and while another writer on the same disk writes and syncs a file without pause; the
// disk's own sync of one page is timed the same two ways beside them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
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

// Another program on the same disk: writes 64 KiB and syncs it, again and again, until stopped.
class ConcurrentWriter {
public:
    explicit ConcurrentWriter(const std::string& path) : path_(path) {
        thread_ = std::thread([this] { Run(); });
    }
    ~ConcurrentWriter() {
        stop_ = true;
        thread_.join();
        ::unlink(path_.c_str());
    }
    ConcurrentWriter(const ConcurrentWriter&) = delete;
    ConcurrentWriter& operator=(const ConcurrentWriter&) = delete;
    long long Syncs() const { return syncs_; }

private:
    void Run() {
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        std::vector<char> block(64 * 1024, 'x');
        off_t offset = 0;
        while (!stop_) {
            if (::pwrite(fd, block.data(), block.size(), offset) < 0) break;
            offset = (offset + off_t(block.size())) % (8 << 20);
            ::fdatasync(fd);
            ++syncs_;
        }
        ::close(fd);
    }

    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> syncs_{0};
    std::thread thread_;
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

// state.range(0): keys changed before each flush (1 = a delivery, 7 = a won level);
// state.range(1): 1 when another writer syncs its own file on the same disk meanwhile.
void BM_FlushedWrite(benchmark::State& state) {
    eng::Log::SetStderr(false);
    BenchDir dir;
    std::unique_ptr<ConcurrentWriter> other;
    if (state.range(1)) other = std::make_unique<ConcurrentWriter>(dir.Store() + ".other");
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
    if (other) state.counters["other_syncs"] = double(other->Syncs());
}
BENCHMARK(BM_FlushedWrite)
    ->ArgNames({"keys", "other_writer"})
    ->ArgsProduct({{1, 7}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The disk's own floor for a durable write, beside the store's: one 4 KiB page written and synced
// (what a flush of the write-ahead log costs at the least), in turn through a 4 MiB file of the
// same folder as the log goes through its pages between checkpoints, alone and with the same
// concurrent writer. state.range(0): 1 with the other writer.
void BM_DiskSync(benchmark::State& state) {
    BenchDir dir;
    std::unique_ptr<ConcurrentWriter> other;
    if (state.range(0)) other = std::make_unique<ConcurrentWriter>(dir.Store() + ".other");
    const std::string path = dir.Store() + ".page";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    std::vector<char> page(4096, 'p');
    std::vector<double> micros;
    off_t offset = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (::pwrite(fd, page.data(), page.size(), offset) < 0 || ::fdatasync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        offset = (offset + off_t(page.size())) % (4 << 20);
    }
    ::close(fd);
    ::unlink(path.c_str());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_DiskSync)->ArgName("other_writer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
