// Bench all levels: every level of the game scene played headless by its input script at the
// fixed 0.02 s frame, as the tests and the demo play them. Prints, per level, the start-up (systems,
// scene load and first frame), the game seconds played, the wall seconds they took and the ratio,
// against the targets (>= 300 times real time after start-up, start-up <= 30 ms). The start-up is
// shown twice: "cold", the first run of each level with nothing loaded before (as a headless run
// of the game starts), and "start", the best of the runs that find the files parsed and the assets
// loaded by the run before (as a level played again in the game).
//
// levels_bench [--repeat N] [--level L]   (the best of N runs per level after the cold one, default 3;
//                                          only level L when given, as for a profile of one level)
//
// A level's script is the file in assets/scripts/ whose header says "# level: N" (and
// "# scene: dozer"), else levelN.txt.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/game_harness.h"
#include "game/flow/level_loader.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/scene_io/scene_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kAssets = SANTIYE_SOURCE_DIR "/assets";

/// Level id -> script, from the scripts' headers. Where several scripts play one level (a
/// winning one and a demo of a cone knocked over, say), levelN.txt wins, then the first by name,
/// so the table does not depend on the order the directory lists its files in.
std::map<int, fs::path> LevelScripts() {
    std::map<int, fs::path> scripts;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kAssets + "/scripts"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        bool dozer = false;
        int level = -1;
        for (int i = 0; i < 12 && std::getline(in, line); ++i) {
            if (line.rfind("# scene: dozer", 0) == 0) dozer = true;
            if (line.rfind("# level: ", 0) == 0) level = std::atoi(line.c_str() + 9);
        }
        if (!dozer || level < 0) continue;
        const bool plain = file.filename() == "level" + std::to_string(level) + ".txt";
        if (!scripts.count(level) || plain) scripts[level] = file;
    }
    for (int id = 0; id < 64; ++id) {
        fs::path fallback = kAssets + "/scripts/level" + std::to_string(id) + ".txt";
        if (!scripts.count(id) && fs::exists(fallback)) scripts[id] = fallback;
    }
    return scripts;
}

struct Run {
    double startMs = 0, gameSeconds = 0, wallSeconds = 0;
    bool ok = false;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

Run PlayLevel(int level, const fs::path& script, const fs::path& dir, bool cold) {
    Run r;
    if (cold) {
        eng::AssetLibrary::Global().ClearCache();
        eng::ForgetParsedDocuments();
    }
    fs::remove(dir / "p.db");
    app::HarnessSetup s;
    s.assets = kAssets;
    s.store = (dir / "p.db").string();
    s.heard = false;  // as a headless run of the game
    std::string error;
    s.script = eng::LoadInputScript(script.string(), error);
    if (!s.script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return r;
    }
    auto start = Clock::now();
    app::GameHarness h(std::move(s));
    if (!h.Build() || !h.LoadScene("dozer", level)) {
        std::fprintf(stderr, "level %d: %s\n", level, h.error().c_str());
        return r;
    }
    h.store().SetInt("TruckLevelNum", level + 1);  // as the level tests: the level is open
    h.Frame();
    r.startMs = Seconds(start) * 1000.0;
    double t0 = h.rt().time().time;
    auto play = Clock::now();
    while (!h.rt().QuitRequested() && !h.player()->Finished() && h.rt().time().time - t0 < 600) h.Frame();
    r.wallSeconds = Seconds(play);
    r.gameSeconds = h.rt().time().time - t0;
    r.ok = true;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3, only = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--level") only = std::atoi(argv[i + 1]);
    }
    eng::Log::SetStderr(false);
    fs::path dir = fs::temp_directory_path() / ("levels_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::printf("%-6s %-28s %8s %9s %8s %8s %9s\n", "level", "script", "cold ms", "start ms", "game s", "wall s",
                "x real");
    double worstRatio = 1e9, worstStart = 0, worstCold = 0, game = 0, wall = 0;
    for (const auto& [level, script] : LevelScripts()) {
        if (only >= 0 && level != only) continue;
        Run best;
        double coldMs = 0;
        for (int k = 0; k <= repeat; ++k) {
            Run r = PlayLevel(level, script, dir, k == 0);
            if (!r.ok) break;
            if (k == 0) {
                coldMs = r.startMs;
                continue;
            }
            if (!best.ok || r.wallSeconds < best.wallSeconds) best.wallSeconds = r.wallSeconds, best.gameSeconds = r.gameSeconds;
            if (!best.ok || r.startMs < best.startMs) best.startMs = r.startMs;
            best.ok = true;
        }
        if (!best.ok) {
            std::printf("%-6d %-28s %s\n", level, script.filename().c_str(), "failed to start");
            continue;
        }
        double ratio = best.gameSeconds / std::max(best.wallSeconds, 1e-9);
        std::printf("%-6d %-28s %8.1f %9.1f %8.1f %8.3f %9.0f\n", level, script.filename().c_str(), coldMs,
                    best.startMs, best.gameSeconds, best.wallSeconds, ratio);
        worstRatio = std::min(worstRatio, ratio);
        worstStart = std::max(worstStart, best.startMs);
        worstCold = std::max(worstCold, coldMs);
        game += best.gameSeconds;
        wall += best.wallSeconds;
    }
    std::printf("all levels: %.1f game s in %.3f wall s = %.0f x real time; slowest level %.0f x (target >= 300), "
                "slowest start-up %.1f ms cold, %.1f ms played again (target <= 30)\n",
                game, wall, game / std::max(wall, 1e-9), worstRatio, worstCold, worstStart);
    fs::remove_all(dir);
    return 0;
}
