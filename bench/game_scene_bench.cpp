// The game scene itself, as a player runs it: "dozer" at a level (default the busiest, level 5:
// the crane, the truck and the trailer), drawn offscreen at 1280x720 on the machine's GL (llvmpipe
// here) while the level's own input script plays. Prints the frame time (median and p99 of whole
// frames: input, physics, components, drawing), the first frame, texture and mesh memory and the
// process's peak RSS, with their targets.
//
// game_scene_bench [--level N] [--frames N] [--quality 0|1|2] [--size WxH] [--shot FILE]

#include <GLES3/gl3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_harness.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

using Clock = std::chrono::steady_clock;

namespace {

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
    int level = 5, frames = 600, quality = 2, width = 1280, height = 720;
    std::string shot;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--level") level = std::atoi(argv[++i]);
        else if (a == "--frames") frames = std::max(10, std::atoi(argv[++i]));
        else if (a == "--quality") quality = std::atoi(argv[++i]);
        else if (a == "--shot") shot = argv[++i];
        else if (a == "--size") std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    eng::Log::SetStderr(false);
    auto start = Clock::now();
    app::HarnessSetup setup;
    setup.assets = std::string(SANTIYE_SOURCE_DIR) + "/assets";
    char storeDir[] = "/tmp/santiye-bench-XXXXXX";
    setup.store = std::string(mkdtemp(storeDir) ? storeDir : "/tmp") + "/progress.db";
    setup.draw = true;
    setup.renderer.headless = true;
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

    std::vector<double> ms, drawMs;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        game.Frame();
        glFinish();
        ms.push_back(Ms(t0));
        drawMs.push_back(game.renderer()->stats().drawMs);
    }
    const eng::FrameStats& st = game.renderer()->stats();
    if (!shot.empty()) game.renderer()->SaveScreenshot(shot);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("game_scene_bench: scene \"dozer\" level %d, %dx%d quality %d on %s, %d frames of the level's script,"
                " %d draw calls in the last\n", level, width, height, quality,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), frames, st.drawCalls);
    std::printf("  frame time median %.2f ms (target <= 16.6), p99 %.2f ms (target <= 25)\n", Percentile(ms, 0.5),
                Percentile(ms, 0.99));
    std::printf("  of which drawing (scene and interface, CPU side with the GL calls) median %.2f ms\n",
                Percentile(drawMs, 0.5));
    std::printf("  first frame %.0f ms (target <= 300); start to first frame, loading included, %.0f ms\n",
                firstFrameMs, startToFirstMs);
    std::printf("  texture + mesh memory %.1f MB (target <= 128): textures %.1f MB, meshes %.1f MB\n",
                double(st.textureBytes + st.meshBytes) / 1048576.0, double(st.textureBytes) / 1048576.0,
                double(st.meshBytes) / 1048576.0);
    std::printf("  peak RSS %.0f MB (target <= 200)\n", double(ru.ru_maxrss) / 1024.0);
    return 0;
}
