#pragma once
// The least scene a machine drives in: ground, a level manager that counts hits, the machine's
// prefab and whatever else a test places, on the game harness (every system of the game).

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/game_harness.h"
#include "game/flow/parking_manager.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/widgets.h"

namespace levels {

using eng::GameObject;
using eng::Vec3;

/// One machine on open ground; a fresh progress store for each scene.
class MachineScene {
public:
    MachineScene() : store_(FreshStore()), harness_(Setup(store_)), rt(harness_.rt()) {
        eng::Log::SetStderr(false);
        if (!harness_.Build()) throw std::runtime_error(harness_.error());
        rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        GameObject& m = rt.CreateObject("Manager");
        m.tag = "Manager";
        manager = &m.AddComponent<flow::ParkingManager>();
        manager->CollistionCountText = &rt.CreateObject("Hits").AddComponent<eng::Text>();
    }
    ~MachineScene() {
        harness_.Shutdown();
        std::filesystem::remove(store_);
        eng::Log::SetStderr(true);
    }

    GameObject& Place(const std::string& prefab, Vec3 pos) {
        std::string error;
        GameObject* o = eng::InstantiatePrefab(rt, prefab, nullptr, pos, eng::QuatIdentity(), error);
        if (!o) throw std::runtime_error(error);
        return *o;
    }
    /// The machine's on-screen pedals and wheels rewrite the axes every frame: off, so the test holds them.
    void HoldAxis(GameObject& machine, const std::string& axis, float v) {
        for (auto* pedal : machine.GetComponentsInChildren<eng::AxisButton>(true)) pedal->SetEnabled(false);
        for (auto* wheel : machine.GetComponentsInChildren<eng::SteeringWheel>(true)) wheel->SetEnabled(false);
        harness_.input().SetVirtualAxis(axis, v);
    }
    void PressKey(eng::Key k) { harness_.input().PressKey(k); }
    void Frame() { harness_.Frame(); }
    void Simulate(double seconds) { harness_.Simulate(seconds); }
    double dt() const { return harness_.setup().dt; }
    int StoredHits() { return harness_.store().GetInt("TotalCollisions"); }

private:
    static std::filesystem::path FreshStore() {
        static int count = 0;
        auto p = std::filesystem::temp_directory_path() /
                 ("machine_scene_" + std::to_string(getpid()) + "_" + std::to_string(count++) + ".db");
        std::filesystem::remove(p);
        return p;
    }
    static app::HarnessSetup Setup(const std::filesystem::path& store) {
        app::HarnessSetup s;
        s.assets = SANTIYE_SOURCE_DIR "/assets";
        s.store = store.string();
        return s;
    }
    std::filesystem::path store_;
    app::GameHarness harness_;

public:
    eng::Runtime& rt;
    flow::ParkingManager* manager = nullptr;
};

}  // namespace levels
