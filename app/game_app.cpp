#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/options.h"
#include "app/register_components.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/scene_io/scene_file.h"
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

/// One run of the game: the runtime, its systems and services, and the loop.
class GameApp {
public:
    explicit GameApp(const Options& o)
        : o_(o),
          store_(o.store.empty() ? eng::DefaultStorePath() : o.store),
          audio_(eng::AudioSettings{o.headless ? eng::AudioOutput::Silent : eng::AudioOutput::Device}) {}

    int Run() {
        if (int rc = Setup(); rc != 0) return rc;
        int rc = RunHeadless();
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

        if (!o_.input.empty()) {
            std::string err;
            auto script = eng::LoadInputScript(o_.input, err);
            if (!script) {
                std::fprintf(stderr, "santiye: input script refused: %s\n", err.c_str());
                return 4;
            }
            player_ = std::make_unique<eng::ScriptPlayer>(rt_, input_, std::move(*script));
            rt_.AddSystem(player_.get());
        }
        rt_.AddSystem(&input_);
        rt_.SetService<eng::Input>(&input_);
        rt_.AddSystem(&audio_);
        rt_.SetService<eng::AudioSystem>(&audio_);
        if (!o_.audioOut.empty() && !audio_.StartWavCapture(o_.audioOut)) return 2;
        rt_.SetService<eng::ProgressStore>(&store_);
        rt_.mutableTime().time = 0;

        if (eng::RegisterSceneFiles(rt_, assets + "/scenes") == 0)
            eng::Log::Warn("app", "no scene files in '" + assets + "/scenes'");
        if (o_.level >= 0) store_.SetInt("TruckLevelID", o_.level);
        std::string err;
        if (!rt_.HasScene(o_.scene)) {
            std::fprintf(stderr, "santiye: unknown scene '%s'\n", o_.scene.c_str());
            return 3;
        }
        if (!rt_.LoadSceneNow(o_.scene, &err)) {
            std::fprintf(stderr, "santiye: %s\n", err.c_str());
            return 3;
        }
        return 0;
    }

    int RunHeadless() {
        for (long frame = 0; !rt_.QuitRequested() && (o_.frames < 0 || frame < o_.frames); ++frame) {
            rt_.Frame(o_.dt);
            store_.Tick(o_.dt);
        }
        return 0;
    }

    void Shutdown() {
        rt_.UnloadAll();
        audio_.StopWavCapture();
        store_.Flush();
        if (o_.dumpStore) DumpStore(store_);
        eng::Log::Flush();
    }

    const Options& o_;
    eng::ProgressStore store_;
    eng::Input input_;
    std::unique_ptr<eng::ScriptPlayer> player_;
    eng::AudioSystem audio_;
    eng::Runtime rt_;  // last: it goes before the systems it calls
};

}  // namespace

int RunGame(const Options& options) {
    GameApp app(options);
    return app.Run();
}
