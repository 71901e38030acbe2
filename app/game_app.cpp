#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/checks.h"
#include "app/frame_time_overlay.h"
#include "app/game_harness.h"
#include "app/scene_overlay.h"
#include "app/options.h"
#include "platform/core/core.h"
#include "platform/core/main_loop.h"
#include "platform/input/input_script.h"
#include "platform/scene_io/scene_dump.h"
#include "platform/store/store.h"

namespace {

std::string AssetsDir(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("SANTIYE_ASSETS"); env && *env) return env;
    return SANTIYE_DEFAULT_ASSETS;
}

void DumpStore(const eng::ProgressStore& store) {
    for (const auto& e : store.All()) {
        if (e.isFloat)
            std::printf("%s = %s (float)\n", e.key.c_str(), fmt::format("{}", e.f).c_str());
        else
            std::printf("%s = %d\n", e.key.c_str(), e.i);
    }
    std::fflush(stdout);
}

bool ScriptTakesScreenshots(const eng::InputScript& s) {
    for (auto& e : s.events)
        if (e.kind == eng::ScriptEvent::Kind::Screenshot) return true;
    return false;
}

/// One run of the game from the command line: the harness with the systems the options ask
/// for, the chosen scene and level, and the loop, headless or in a window.
class GameApp {
public:
    explicit GameApp(const Options& o) : o_(o) {}

    /// Plays the run. In a browser a window run only starts here and goes on after this returns
    /// (see Running); every other run has ended when it returns.
    int Run() {
        int rc = Setup();
        // Output files that lost writes (a full disk) make an unclean end: exit code 6.
        if (rc == 0 && !o_.headless) {
            RunWindow();
            return outputsLost_ ? 6 : 0;
        }
        if (rc == 0) rc = RunHeadless();
        Shutdown();
        return rc == 0 && outputsLost_ ? 6 : rc;
    }

    /// True while the browser's frames still drive this run.
    bool Running() const { return running_; }

private:
    int Setup() {
        if (!OpenLog()) return 2;
        std::optional<eng::InputScript> script;
        if (!LoadScript(script)) return 4;
        app::HarnessSetup setup = HarnessSetupFor(std::move(script));
        if (std::string option = OutputThatIsTheStore(o_, setup.store); !option.empty()) {
            std::fprintf(stderr, "santiye: %s names the progress store file '%s'; pick another file\n", option.c_str(),
                         setup.store.c_str());
            return 2;
        }
        // The store opens after the log, so what it says about the file reaches the log too.
        harness_ = std::make_unique<app::GameHarness>(std::move(setup));
        if (harness_->store().Refused()) {
            std::fprintf(stderr, "santiye: %s\n", harness_->store().RefusalReason().c_str());
            return 2;
        }
        if (!harness_->Build()) return BuildFailed();
        if (o_.quality >= 0 && harness_->renderer()) harness_->renderer()->settings().SetQualityLevel(o_.quality);
        AddFrameTimeOverlay(harness_->rt(), o_.showFrameTime);
        AddInspectorOverlay(harness_->rt());
        return StartScene();
    }

    bool OpenLog() {
        if (o_.log.empty() || eng::Log::SetFile(o_.log)) return true;
        std::fprintf(stderr, "santiye: cannot write the log file '%s'\n", o_.log.c_str());
        return false;
    }

    bool LoadScript(std::optional<eng::InputScript>& script) {
        if (o_.input.empty()) return true;
        std::string err;
        script = eng::LoadInputScript(o_.input, err);
        if (script) return true;
        std::fprintf(stderr, "santiye: input script refused: %s\n", err.c_str());
        return false;
    }

    app::HarnessSetup HarnessSetupFor(std::optional<eng::InputScript> script) const {
        app::HarnessSetup s;
        s.assets = AssetsDir(o_);
        s.store = o_.store.empty() ? eng::DefaultStorePath() : o_.store;
        // Headless frames are drawn only when a picture is asked for.
        s.draw = !o_.headless || !o_.screenshot.empty() || (script && ScriptTakesScreenshots(*script));
        s.script = std::move(script);
        s.renderer.headless = o_.headless;
        s.renderer.drawOnlyForScreenshots = o_.headless;
        s.renderer.fullscreen = o_.fullscreen;
        s.renderer.width = o_.width;
        s.renderer.height = o_.height;
        s.record = o_.record;
        s.soundDevice = !o_.headless;
        s.heard = !o_.headless;
        s.audioOut = o_.audioOut;
        s.analyticsLog = o_.analyticsLog;
        s.dt = o_.dt;
        return s;
    }

    int BuildFailed() {
        using F = app::GameHarness::Failure;
        if (harness_->failure() == F::AudioOut) return 2;
        std::fprintf(stderr, "santiye: %s\n", harness_->error().c_str());
        return harness_->failure() == F::Window ? 5 : 2;
    }

    int StartScene() {
        if (harness_->LoadScene(o_.scene, o_.level)) return 0;
        std::fprintf(stderr, "santiye: %s\n", harness_->error().c_str());
        return 3;
    }

    bool Done(long frame) const {
        return harness_->rt().QuitRequested() || harness_->renderer()->CloseRequested() ||
               (o_.frames >= 0 && frame >= o_.frames);
    }

    int RunHeadless() {
        for (long frame = 0; !Done(frame); ++frame) {
            harness_->Frame();
            Watch();
        }
        return 0;
    }

    /// Logs the watched objects' positions once a second of game time.
    void Watch() {
        if (o_.watch.empty()) return;
        eng::Runtime& rt = harness_->rt();
        double t = rt.time().time;
        long perSecond = std::max(1L, std::lround(1.0 / o_.dt));
        if (rt.time().frameCount % perSecond != 0) return;
        for (const std::string& path : o_.watch) {
            eng::GameObject* g = rt.Find(path);
            if (!g) {
                eng::Log::Write(fmt::format("watch {:.2f} {}: not found", t, path));
                continue;
            }
            eng::Vec3 p = g->transform().position();
            eng::Vec3 e = g->transform().eulerAngles();
            eng::Log::Write(fmt::format("watch {:.2f} {}: ({:.2f}, {:.2f}, {:.2f}) yaw {:.1f}", t, path, p.x, p.y, p.z, e.y));
        }
    }

    /// Frames at the window's pace (or at a fixed --dt when one is given, as the web test does).
    /// The loop ends with Shutdown; in a browser that is after main() has returned.
    void RunWindow() {
        running_ = true;
        eng::OnPageHidden([this] { harness_->store().Flush(); });
        long frame = 0;
        eng::RunMainLoop(
            [this, frame](double dt) mutable {
                if (Done(frame)) return false;
                harness_->Frame(o_.fixedDt ? o_.dt : dt);
                if (frame++ == 0 && eng::MainLoopIsBrowser()) std::printf("santiye: first frame\n");
                return true;
            },
            [this] {
                Shutdown();
                running_ = false;
                if (eng::MainLoopIsBrowser()) std::printf("santiye: ended\n");
            });
    }

    void DumpSceneAtExit() {
        if (o_.dumpScene.empty()) return;
        std::string error;
        if (!eng::WriteSceneDump(harness_->rt(), o_.dumpScene, error)) {
            std::fprintf(stderr, "santiye: no scene dump: %s\n", error.c_str());
            outputsLost_ = true;
        }
    }

    void Shutdown() {
        if (harness_) {
            eng::Renderer* renderer = harness_->renderer();
            if (!o_.screenshot.empty() && renderer) {
                // One more frame, drawn, for the picture of how the run ended.
                renderer->RequestScreenshot(o_.screenshot);
                harness_->rt().Frame(o_.headless ? o_.dt : 1.0 / 60.0);
                if (!renderer->IsOpen())
                    std::fprintf(stderr, "santiye: no screenshot written to '%s' (nothing could be drawn)\n",
                                 o_.screenshot.c_str());
            }
            DumpSceneAtExit();
            harness_->Shutdown();
            for (const std::string& what : harness_->LostOutputs()) Lost(what);
            if (o_.dumpStore) DumpStore(harness_->store());
        }
        eng::Log::Flush();
        if (!o_.log.empty() && eng::Log::FileFailed()) Lost("the log file '" + o_.log + "'");
    }

    void Lost(const std::string& what) {
        std::fprintf(stderr, "santiye: warning: %s could not be written in full\n", what.c_str());
        outputsLost_ = true;
    }

    const Options o_;  // a copy: in a browser the run outlives main()
    bool running_ = false;
    bool outputsLost_ = false;
    std::unique_ptr<app::GameHarness> harness_;
};

}  // namespace

int RunGame(const Options& options) {
    auto app = std::make_unique<GameApp>(options);
    int rc = app->Run();
    // In a browser the page's frames go on after main() returns: the run stays alive with them.
    if (app->Running()) app.release();
    return rc;
}
