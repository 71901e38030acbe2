#pragma once
// One run of the game as the executable makes it, headless: every system and component, the
// shipped scenes, a fresh progress store in a temporary folder, and optionally an input script.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/register_components.h"
#include "game/flow/level_loader.h"
#include "game/flow/parking_manager.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

namespace levels {

/// A fresh folder that goes when the run is over (after the store has closed its file).
struct TempDir {
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("level_run_" + name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

class LevelRun {
public:
    explicit LevelRun(const std::string& name) : dir_(name), store_((dir_.path / "p.db").string()) {
        eng::Log::SetStderr(false);
        eng::AssetLibrary::Global().SetRoot(SANTIYE_SOURCE_DIR "/assets");
        RegisterAllComponents(eng::ComponentRegistry::Global());
        analytics_.SetLogPath((dir_.path / "analytics.jsonl").string());
    }
    ~LevelRun() {
        rt_.UnloadAll();
        eng::Log::SetStderr(true);
    }

    /// Starts the scene with "TruckLevelID" = `level` (and a script to play, when given).
    bool Start(const std::string& scene, int level, const std::string& scriptFile = {}) {
        if (!scriptFile.empty()) {
            std::string err;
            auto s = eng::LoadInputScript(SANTIYE_SOURCE_DIR "/" + scriptFile, err);
            if (!s) {
                error = err;
                return false;
            }
            player_ = std::make_unique<eng::ScriptPlayer>(rt_, input_, std::move(*s));
            rt_.AddSystem(player_.get());
        }
        rt_.AddSystem(&input_);
        rt_.SetService<eng::Input>(&input_);
        ui_ = std::make_unique<eng::UiSystem>(rt_, &input_);
        if (player_) ui_->Connect(*player_);
        physics_.Attach(rt_);
        rt_.AddSystem(&audio_);
        rt_.SetService<eng::AudioSystem>(&audio_);
        rt_.SetService<eng::ProgressStore>(&store_);
        rt_.SetService<eng::AnalyticsService>(&analytics_);
        eng::RegisterSceneFiles(rt_, SANTIYE_SOURCE_DIR "/assets/scenes");
        if (level >= 0) store_.SetInt("TruckLevelID", level);
        return rt_.LoadSceneNow(scene, &error);
    }

    /// Plays until the script stops or `seconds` pass.
    void Play(double seconds) {
        for (int i = 0; i < int(seconds / 0.02) && !rt_.QuitRequested(); ++i) {
            rt_.Frame(0.02);
            store_.Tick(0.02);
        }
    }

    eng::Runtime& rt() { return rt_; }
    eng::Input& input() { return input_; }
    eng::ProgressStore& store() { return store_; }
    eng::UiSystem& ui() { return *ui_; }
    /// Number of level roots of the game scene's level loader.
    int LevelCount() {
        auto* loader = rt_.FindObjectOfType<flow::LevelLoader>(true);
        return loader ? int(loader->Levels.size()) : 0;
    }
    flow::ParkingManager* Manager() {
        eng::GameObject* m = rt_.FindWithTag("Manager");
        return m ? m->GetComponent<flow::ParkingManager>() : nullptr;
    }
    std::string error;

private:
    TempDir dir_;
    eng::ProgressStore store_;
    eng::Runtime rt_;
    eng::Input input_;
    std::unique_ptr<eng::ScriptPlayer> player_;
    std::unique_ptr<eng::UiSystem> ui_;
    eng::PhysicsWorld physics_;
    eng::AudioSystem audio_;
    eng::LocalAnalytics analytics_;
};

}  // namespace levels
