/*
 * Loads a small scene into a live runtime and keeps pointers to the truck's main components, so a
 * test can work the crane by button path or held keys and read the outcome from those components.
 * Set-up order matters: component types and asset root first, then input, physics and interface,
 * and the scene last. The scene text and the registration function stand outside the fixture, so a
 * test with its own set-up can use them too.
 */
#pragma once
// A scene as a level builds it: ground and the crane truck prefab (its control canvas
// inside), with input, physics and the interface system.

#include <memory>

#include "game/crane/register.h"
#include "platform/audio/register.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/register.h"
#include "tests/game/crane/crane_rig.h"
#include "tests/support/quiet_log.h"

using namespace crane;

namespace crane_test {

/// Registers the component types the crane prefabs use (once per process) and the asset root.
inline void RegisterForPrefabs() {
    // A function-local static is initialised once, so later calls skip the registration. SetRoot
    // lies outside it and runs on every call.
    static bool registered = [] {
        auto& r = eng::ComponentRegistry::Global();
        eng::RegisterPhysicsComponents(r);
        eng::RegisterRenderComponents(r);
        eng::RegisterUiComponents(r);
        eng::RegisterAudioComponents(r);
        RegisterCraneComponents(r);
        return true;
    }();
    (void)registered;
    eng::AssetLibrary::Global().SetRoot(std::string(SANTIYE_SOURCE_DIR) + "/assets");
}

inline const char* const kScene = R"({
  "objects": [
    {"name": "Ground", "components": [{"type": "GroundCollider"}]},
    {"prefab": "prefabs/crane_truck.json", "name": "CraneTruck", "position": [0, 1.2, 0]}
  ]
})";

class CranePrefab : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        RegisterForPrefabs();
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        physics.Attach(rt);
        ui = std::make_unique<eng::UiSystem>(rt, &input);
        auto loaded = eng::LoadSceneText(kScene, "crane_test_scene.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        rt.AddRoots(std::move(loaded.roots));
        truck = rt.Find("CraneTruck");
        ASSERT_NE(truck, nullptr);
        crane = truck->GetComponent<ZelkCompactCrane>();
        support = truck->GetComponent<ZelkCompactSupport>();
        car = truck->GetComponent<ZelkCompactCar>();
        ASSERT_TRUE(crane && support && car);
    }
    // Holds the button for the given time, then runs one more 0.02 s frame so the release is
    // processed before the caller checks anything.
    void Press(const char* path, double seconds) {
        ASSERT_TRUE(ui->PressButtonByPath(path, true)) << path;
        rt.Simulate(seconds);
        ui->PressButtonByPath(path, false);
        rt.Frame(0.02);
    }
    void HoldKeys(std::initializer_list<eng::Key> ks, double seconds) {
        for (auto k : ks) input.PressKey(k);
        rt.Simulate(seconds);
        for (auto k : ks) input.ReleaseKey(k);
        rt.Frame(0.02);
    }

    eng::Runtime rt;
    eng::Input input;
    eng::PhysicsWorld physics;
    // Built on rt and input, and declared after both, so it is destroyed before them.
    std::unique_ptr<eng::UiSystem> ui;
    eng::GameObject* truck = nullptr;
    ZelkCompactCrane* crane = nullptr;
    ZelkCompactSupport* support = nullptr;
    ZelkCompactCar* car = nullptr;
};

}  // namespace crane_test
