#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/frame_time_overlay.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/register_components.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/analytics.h"
#include "platform/services/push.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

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

/// One run of the game: the runtime, its systems and services, and the loop.
class GameApp {
public:
    explicit GameApp(const Options& o)
        : o_(o), store_(o.store.empty() ? eng::DefaultStorePath() : o.store) {}

    int Run() {
        int rc = Setup();
        if (rc == 0) rc = o_.headless ? RunHeadless() : RunWindow();
        Shutdown();
        return rc;
    }

private:
    int Setup() {
        if (!o_.log.empty() && !eng::Log::SetFile(o_.log)) {
            std::fprintf(stderr, "santiye: cannot write the log file '%s'\n", o_.log.c_str());
            return 2;
        }
        std::string assets = AssetsDir(o_);
        eng::AssetLibrary::Global().SetRoot(assets);
        RegisterAllComponents(eng::ComponentRegistry::Global());

        std::optional<eng::InputScript> script;
        if (!o_.input.empty()) {
            std::string err;
            script = eng::LoadInputScript(o_.input, err);
            if (!script) {
                std::fprintf(stderr, "santiye: input script refused: %s\n", err.c_str());
                return 4;
            }
        }
        // Systems join the frame in this order: script, window events, input, interface,
        // physics, sound.
        bool wantPixels = !o_.headless || !o_.screenshot.empty() || (script && ScriptTakesScreenshots(*script));
        if (script) {
            player_ = std::make_unique<eng::ScriptPlayer>(rt_, input_, std::move(*script));
            rt_.AddSystem(player_.get());
        }
        renderer_ = std::make_unique<eng::Renderer>(rt_);
        renderer_->SetInput(&input_);
        if (wantPixels) {
            eng::RendererOptions ro;
            ro.headless = o_.headless;
            ro.drawOnlyForScreenshots = o_.headless;  // headless frames are drawn only when a picture is asked for
            ro.fullscreen = o_.fullscreen;
            ro.width = o_.width;
            ro.height = o_.height;
            if (!renderer_->Open(ro) && !o_.headless) {
                std::fprintf(stderr, "santiye: no window could be opened (no display?); try --headless\n");
                return 5;
            }
        }
        if (!o_.record.empty()) {
            recorder_ = std::make_unique<eng::InputRecorder>(rt_, input_, o_.record);
            if (!recorder_->Ok()) {
                std::fprintf(stderr, "santiye: cannot write the recording '%s'\n", o_.record.c_str());
                return 2;
            }
            rt_.AddSystem(recorder_.get());  // after the window, which feeds this frame's events
        }
        rt_.AddSystem(&input_);
        rt_.SetService<eng::Input>(&input_);
        ui_ = std::make_unique<eng::UiSystem>(rt_, &input_);
        if (recorder_) {
            // The mouse pointer goes to the recording and on to the interface.
            auto toUi = renderer_->onPointer;
            renderer_->onPointer = [this, toUi](const eng::PointerEvent& e) {
                if (e.id == 0)
                    recorder_->OnPointer(e.position, e.phase == eng::PointerEvent::Phase::Down ? eng::PointerPhase::Down
                                                     : e.phase == eng::PointerEvent::Phase::Up ? eng::PointerPhase::Up
                                                                                               : eng::PointerPhase::Move);
                if (toUi) toUi(e);
            };
        }
        physics_.Attach(rt_);
        audio_ = std::make_unique<eng::AudioSystem>(
            eng::AudioSettings{o_.headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device});
        rt_.AddSystem(audio_.get());
        rt_.SetService<eng::AudioSystem>(audio_.get());
        if (!o_.audioOut.empty() && !audio_->StartWavCapture(o_.audioOut)) return 2;
        rt_.SetService<eng::ProgressStore>(&store_);
        GameSettings settings = LoadSettings(assets + "/settings.json");
        analytics_.SetLogPath(o_.analyticsLog);
        rt_.SetService<eng::AnalyticsService>(&analytics_);
        push_.SetApplicationId(settings.pushApplicationId);
        rt_.SetService<eng::PushService>(&push_);
        if (player_) {
            ui_->Connect(*player_);
            player_->onScreenshot = [this](const std::string& file) { renderer_->RequestScreenshot(file); };
        }
        AddFrameTimeOverlay(rt_, o_.showFrameTime);

        if (eng::RegisterSceneFiles(rt_, assets + "/scenes") == 0)
            eng::Log::Warn("app", "no scene files in '" + assets + "/scenes'");
        if (o_.level >= 0) store_.SetInt("TruckLevelID", o_.level);
        if (!rt_.HasScene(o_.scene)) {
            std::fprintf(stderr, "santiye: unknown scene '%s'\n", o_.scene.c_str());
            return 3;
        }
        std::string err;
        if (!rt_.LoadSceneNow(o_.scene, &err)) {
            std::fprintf(stderr, "santiye: %s\n", err.c_str());
            return 3;
        }
        return 0;
    }

    bool Done(long frame) const {
        return rt_.QuitRequested() || renderer_->CloseRequested() || (o_.frames >= 0 && frame >= o_.frames);
    }

    int RunHeadless() {
        for (long frame = 0; !Done(frame); ++frame) {
            rt_.Frame(o_.dt);
            store_.Tick(o_.dt);
            Watch();
        }
        return 0;
    }

    /// Logs the watched objects' positions once a second of game time.
    void Watch() {
        if (o_.watch.empty()) return;
        double t = rt_.time().time;
        long perSecond = std::max(1L, std::lround(1.0 / o_.dt));
        if (rt_.time().frameCount % perSecond != 0) return;
        for (const std::string& path : o_.watch) {
            eng::GameObject* g = rt_.Find(path);
            if (!g) {
                eng::Log::Write(fmt::format("watch {:.2f} {}: not found", t, path));
                continue;
            }
            eng::Vec3 p = g->transform().position();
            eng::Vec3 e = g->transform().eulerAngles();
            eng::Log::Write(fmt::format("watch {:.2f} {}: ({:.2f}, {:.2f}, {:.2f}) yaw {:.1f}", t, path, p.x, p.y, p.z, e.y));
        }
    }

    int RunWindow() {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        for (long frame = 0; !Done(frame); ++frame) {
            auto now = Clock::now();
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            dt = frame == 0 ? 1.0 / 60.0 : std::clamp(dt, 0.001, 0.1);
            rt_.Frame(dt);
            store_.Tick(dt);
        }
        return 0;
    }

    void Shutdown() {
        if (!o_.screenshot.empty() && renderer_) {
            // One more frame, drawn, for the picture of how the run ended.
            renderer_->RequestScreenshot(o_.screenshot);
            rt_.Frame(o_.headless ? o_.dt : 1.0 / 60.0);
            if (!renderer_->IsOpen())
                std::fprintf(stderr, "santiye: no screenshot written to '%s' (nothing could be drawn)\n",
                             o_.screenshot.c_str());
        }
        rt_.UnloadAll();
        if (recorder_) rt_.RemoveSystem(recorder_.get());
        recorder_.reset();
        if (audio_) audio_->StopWavCapture();
        store_.Flush();
        if (o_.dumpStore) DumpStore(store_);
        eng::Log::Flush();
    }

    const Options& o_;
    eng::ProgressStore store_;
    eng::Runtime rt_;  // first in, last out: the systems below leave it before it goes
    eng::Input input_;
    std::unique_ptr<eng::ScriptPlayer> player_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::InputRecorder> recorder_;
    std::unique_ptr<eng::UiSystem> ui_;
    eng::PhysicsWorld physics_;
    std::unique_ptr<eng::AudioSystem> audio_;
    eng::LocalAnalytics analytics_;
    eng::LocalPush push_;
};

}  // namespace

int RunGame(const Options& options) {
    GameApp app(options);
    return app.Run();
}
