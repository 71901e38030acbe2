// The game scene itself, as a player runs it: "dozer" at a level, drawn offscreen at 1280x720 on
// the machine's GL (llvmpipe here) while the level's own input script plays. Prints the frame time
// (median and p99 of whole frames: input, physics, components, drawing), the first frame, texture
// and mesh memory and the process's peak RSS, with their targets, and what the resident pages are made of.
//
// By default it measures the busiest site level (5: the crane, the truck and the trailer) and the
// city level (13: lights, traffic and props), each with llvmpipe's default threads and with two
// (LP_NUM_THREADS=2, a two-core machine), one child process per run since llvmpipe reads its
// thread count once; then a table of the runs with the load average at each.
//
// Where a display is open (DISPLAY set: run it under xvfb-run), one more run plays the first level in
// a real window with default threads, as the game does: its peak RSS is the window run's figure.
//
// game_scene_bench [--levels 5,13] [--threads default,2] [--frames N] [--quality 0|1|2] [--size WxH]
//                  [--shot FILE] (--shot and --level N: one run in this process; --window: in a window)
//                  [--effects] (bloom and sun shafts on after the first frame; the levels have them off)

#include <GLES3/gl3.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_harness.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

double CpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

double LoadAverage() {
    double one = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = -1;
        std::fclose(f);
    }
    return one;
}

/// What the resident pages are now, from /proc/self/smaps: the malloc heap, other anonymous maps (large
/// blocks, threads' arenas and stacks), the GL driver's code (LLVM and the DRI module) and every other file.
void PrintRssParts() {
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    double heap = 0, anon = 0, driver = 0, files = 0;
    char line[1024], name[1024] = "";
    while (std::fgets(line, sizeof line, f)) {
        unsigned long lo = 0, hi = 0;
        char path[1024] = "";
        // A map's first line is "lo-hi perms offset dev inode [path]"; the lines after it are its fields.
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %1023s", &lo, &hi, path) >= 2) {
            std::strcpy(name, path);
            continue;
        }
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) != 1) continue;
        double mb = double(kb) / 1024.0;
        if (std::strcmp(name, "[heap]") == 0) heap += mb;
        else if (name[0] == '\0' || name[0] == '[') anon += mb;
        else if (std::strstr(name, "libLLVM") || std::strstr(name, "/dri/")) driver += mb;
        else files += mb;
    }
    std::fclose(f);
    struct mallinfo2 mi = mallinfo2();
    std::printf("  RSS now: malloc heap %.0f MB, other anonymous maps %.0f MB, GL driver code %.0f MB, other files"
                " %.0f MB; malloc in use %.0f MB and free but held %.0f MB in its arenas, %.0f MB in mapped blocks\n",
                heap, anon, driver, files, double(mi.uordblks) / 1048576.0, double(mi.fordblks) / 1048576.0,
                double(mi.hblkhd) / 1048576.0);
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

struct Figures {
    double median = 0, p99 = 0, first = 0, rss = 0, cpu = 0;
    bool ok = false;
};

/// Runs this program again for one level with LP_NUM_THREADS set ("default": left unset),
/// passing its report through, and reads back its figures.
Figures RunChild(const char* self, int level, const std::string& threads, const std::vector<std::string>& common,
                 bool window) {
    std::vector<std::string> args = {self, "--level", std::to_string(level)};
    args.insert(args.end(), common.begin(), common.end());
    if (window) args.push_back("--window");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LP_NUM_THREADS=", 0) != 0) env.push_back(*e);
    if (threads != "default") env.push_back("LP_NUM_THREADS=" + threads);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    Figures f;
    if (pipe(out) != 0) return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        std::printf("game_scene_bench: cannot run %s\n", self);
        return f;
    }
    FILE* in = fdopen(out[0], "r");
    char line[512];
    while (in && std::fgets(line, sizeof line, in)) {
        if (std::sscanf(line, "figures %lf %lf %lf %lf %lf", &f.median, &f.p99, &f.first, &f.rss, &f.cpu) == 5)
            f.ok = true;
        else
            std::fputs(line, stdout);
    }
    if (in) std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    f.ok = f.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::fflush(stdout);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int level = -1, frames = 600, quality = 2, width = 1280, height = 720;
    std::string shot, levels = "5,13", threads = "default,2";
    bool window = false, effects = false;
    std::vector<std::string> common;  // passed on to each run
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--window") window = true;
        if (a == "--effects") effects = true;
        if (i + 1 >= argc) break;
        if (a == "--level") level = std::atoi(argv[++i]);
        else if (a == "--levels") levels = argv[++i];
        else if (a == "--threads") threads = argv[++i];
        else if (a == "--frames") frames = std::max(10, std::atoi(argv[++i]));
        else if (a == "--quality") quality = std::atoi(argv[++i]);
        else if (a == "--shot") shot = argv[++i];
        else if (a == "--size") std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    if (level < 0 && shot.empty()) {
        common = {"--frames", std::to_string(frames), "--quality", std::to_string(quality), "--size",
                  std::to_string(width) + "x" + std::to_string(height)};
        struct Row {
            int level;
            std::string threads;
            double loadBefore, loadAfter;
            Figures f;
        };
        std::vector<Row> rows;
        for (const std::string& l : Split(levels))
            for (const std::string& t : Split(threads)) {
                std::printf("-- level %s, LP_NUM_THREADS %s, load average %.2f\n", l.c_str(), t.c_str(), LoadAverage());
                std::fflush(stdout);
                Row row{std::atoi(l.c_str()), t, LoadAverage(), 0, {}};
                row.f = RunChild("/proc/self/exe", row.level, t, common, false);
                row.loadAfter = LoadAverage();
                rows.push_back(row);
            }
        const char* display = std::getenv("DISPLAY");
        if (display && *display && !Split(levels).empty()) {
            std::printf("-- level %s in a window on display %s, load average %.2f\n", Split(levels)[0].c_str(), display,
                        LoadAverage());
            std::fflush(stdout);
            Row row{std::atoi(Split(levels)[0].c_str()), "window", LoadAverage(), 0, {}};
            row.f = RunChild("/proc/self/exe", row.level, "default", common, true);
            row.loadAfter = LoadAverage();
            rows.push_back(row);
        } else {
            std::printf("-- no display (DISPLAY unset): no window run; run the bench under xvfb-run for its figure\n");
        }
        std::printf("\nlevel  threads   median ms  p99 ms  first ms  peak RSS MB  CPU ms/frame  load before/after"
                    "  (targets: median <= 16.6, p99 <= 25, first <= 300, RSS <= 200; in a window <= 150)\n");
        bool all = true;
        for (const Row& r : rows) {
            all = all && r.f.ok;
            if (!r.f.ok) {
                std::printf("%5d  %-8s  failed\n", r.level, r.threads.c_str());
                continue;
            }
            std::printf("%5d  %-8s  %9.2f  %6.2f  %8.0f  %11.0f  %12.2f  %.2f / %.2f\n", r.level, r.threads.c_str(),
                        r.f.median, r.f.p99, r.f.first, r.f.rss, r.f.cpu, r.loadBefore, r.loadAfter);
        }
        return all ? 0 : 1;
    }
    if (level < 0) level = 5;
    eng::Log::SetStderr(false);
    auto start = Clock::now();
    app::HarnessSetup setup;
    setup.assets = std::string(SANTIYE_SOURCE_DIR) + "/assets";
    char storeDir[] = "/tmp/santiye-bench-XXXXXX";
    setup.store = std::string(mkdtemp(storeDir) ? storeDir : "/tmp") + "/progress.db";
    setup.draw = true;
    setup.renderer.headless = !window;
    setup.renderer.vsync = false;
    setup.renderer.width = width;
    setup.renderer.height = height;
    std::string scriptPath = setup.assets + "/scripts/level" + std::to_string(level) + ".txt";
    std::string error;
    if (auto script = eng::LoadInputScript(scriptPath, error)) setup.script = std::move(*script);
    app::GameHarness game(setup);
    if (!game.Build() || !game.renderer() || !game.renderer()->IsOpen()) {
        std::printf("game_scene_bench: no OpenGL ES 3 context, nothing measured (%s)\n", game.error().c_str());
        return 1;
    }
    game.renderer()->settings().SetQualityLevel(quality);
    if (!game.LoadScene("dozer", level)) {
        std::printf("game_scene_bench: %s\n", game.error().c_str());
        return 1;
    }
    auto first = Clock::now();
    game.Frame();
    glFinish();
    double firstFrameMs = Ms(first), startToFirstMs = Ms(start);

    // Bloom and sun shafts on the main camera, as the settings screen turns them on in the menu scene
    // (the game scene leaves them off).
    if (effects)
        if (eng::Camera* cam = eng::Camera::Main(game.rt())) cam->bloom = cam->sunShafts = true;
    std::vector<double> ms, drawMs;
    double cpuStart = CpuMs();
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        game.Frame();
        glFinish();
        ms.push_back(Ms(t0));
        drawMs.push_back(game.renderer()->stats().drawMs);
    }
    double cpuPerFrame = (CpuMs() - cpuStart) / double(frames);
    const eng::FrameStats& st = game.renderer()->stats();
    if (!shot.empty()) game.renderer()->SaveScreenshot(shot);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("game_scene_bench: scene \"dozer\" level %d, %dx%d quality %d on %s, %s, %d frames of the level's script,"
                " %d draw calls in the last\n", level, width, height, quality, window ? "in a window" : "offscreen",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), frames, st.drawCalls);
    std::printf("  frame time median %.2f ms (target <= 16.6), p99 %.2f ms (target <= 25)\n", Percentile(ms, 0.5),
                Percentile(ms, 0.99));
    std::printf("  of which drawing (scene and interface, CPU side with the GL calls) median %.2f ms\n",
                Percentile(drawMs, 0.5));
    // CPU time of every thread (llvmpipe's included): what the frame costs whatever else runs beside it.
    std::printf("  CPU time of all threads %.2f ms a frame\n", cpuPerFrame);
    std::printf("  first frame %.0f ms (target <= 300); start to first frame, loading included, %.0f ms\n",
                firstFrameMs, startToFirstMs);
    std::printf("  texture + mesh memory %.1f MB (target <= 128): textures %.1f MB, meshes %.1f MB\n",
                double(st.textureBytes + st.meshBytes) / 1048576.0, double(st.textureBytes) / 1048576.0,
                double(st.meshBytes) / 1048576.0);
    std::printf("  peak RSS %.0f MB (target <= 200; a window run <= 150)\n", double(ru.ru_maxrss) / 1024.0);
    PrintRssParts();
    std::printf("figures %.3f %.3f %.1f %.1f %.3f\n", Percentile(ms, 0.5), Percentile(ms, 0.99), firstFrameMs,
                double(ru.ru_maxrss) / 1024.0, cpuPerFrame);
    return 0;
}
