#pragma once
// One run of the game as the executable makes it, headless, on the game harness: every system
// and component, the shipped scenes, a fresh progress store in a temporary folder, and
// optionally an input script.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_harness.h"
#include "game/flow/level_loader.h"
#include "game/flow/parking_manager.h"
#include "platform/input/input_script.h"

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
    explicit LevelRun(const std::string& name) : dir_(name) { eng::Log::SetStderr(false); }
    ~LevelRun() {
        harness_.reset();
        eng::Log::SetStderr(true);
    }

    /// Set before Start(): the mix is written to this WAV file.
    std::string audioOut;
    /// Set before Start(): played as the input script when Start() names no script file.
    std::string scriptText;
    /// The run's own temporary folder.
    const std::filesystem::path& dir() const { return dir_.path; }

    /// Starts the scene with "TruckLevelID" = `level` (and a script to play, when given).
    bool Start(const std::string& scene, int level, const std::string& scriptFile = {}) {
        app::HarnessSetup s;
        s.assets = SANTIYE_SOURCE_DIR "/assets";
        s.store = (dir_.path / "p.db").string();
        s.analyticsLog = (dir_.path / "analytics.jsonl").string();
        s.audioOut = audioOut;
        if (!scriptFile.empty()) {
            s.script = eng::LoadInputScript(SANTIYE_SOURCE_DIR "/" + scriptFile, error);
            if (!s.script) return false;
        } else if (!scriptText.empty()) {
            s.script = eng::ParseInputScript(scriptText, "script", error);
            if (!s.script) return false;
        }
        harness_ = std::make_unique<app::GameHarness>(std::move(s));
        if (!harness_->Build() || !harness_->LoadScene(scene, level)) {
            error = harness_->error();
            return false;
        }
        return true;
    }

    /// Plays until the script stops or `seconds` pass.
    void Simulate(double seconds) { harness_->Simulate(seconds); }

    app::GameHarness& harness() { return *harness_; }
    eng::Runtime& rt() { return harness_->rt(); }
    eng::Input& input() { return harness_->input(); }
    eng::ProgressStore& store() { return harness_->store(); }
    eng::UiSystem& ui() { return harness_->ui(); }
    /// Number of level roots of the game scene's level loader.
    int LevelCount() {
        auto* loader = rt().FindObjectOfType<flow::LevelLoader>(true);
        return loader ? int(loader->Levels.size()) : 0;
    }
    flow::ParkingManager* Manager() {
        eng::GameObject* m = rt().FindWithTag("Manager");
        return m ? m->GetComponent<flow::ParkingManager>() : nullptr;
    }
    std::string error;

private:
    TempDir dir_;
    std::unique_ptr<app::GameHarness> harness_;
};

}  // namespace levels
