// One small level with the crane truck and truck prefabs, the switcher, its
// selection buttons and the orbit camera, played headless by an input script that
// takes the truck, then the crane, then the truck again.

#include <memory>

#include "app/game_harness.h"
#include "game/control/camera_zelk.h"
#include "game/control/menu_scene_sym.h"
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "game/truck/zelk_trailer.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/input/input_script.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/ui.h"
#include "tests/game/control/control_fixture.h"
#include "tests/game/flow/flow_fixture.h"  // TempDir
#include "tests/support/quiet_log.h"

using namespace control;
using namespace crane;
using namespace truck;

using namespace eng;
using namespace controltest;

namespace {

const std::string kData = std::string(SANTIYE_SOURCE_DIR) + "/tests/game/control/data/";

class SwitchLevel : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        app::HarnessSetup setup;
        setup.assets = std::string(SANTIYE_SOURCE_DIR) + "/assets";
        setup.store = store.File("progress.db");
        std::string error;
        setup.script = LoadInputScript(kData + "truck_crane_truck.txt", error);
        ASSERT_TRUE(setup.script) << error;
        harness = std::make_unique<app::GameHarness>(std::move(setup));
        ASSERT_TRUE(harness->Build()) << harness->error();

        auto loaded = LoadSceneFile(kData + "switch_level.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        rt().AddRoots(std::move(loaded.roots));
        sw = rt().Find("Switcher")->GetComponent<MenuSceneSym>();
        cam = rt().Find("Camera")->GetComponent<CameraZelk>();
        craneTruck = rt().Find("CraneTruck");
        truck = rt().Find("Truck");
        ASSERT_TRUE(sw && cam && craneTruck && truck);
    }
    void TearDown() override {
        harness.reset();
    }

    Runtime& rt() { return harness->rt(); }
    /// Steps frames until the game time reaches `t`.
    void RunUntil(double t) { harness->Simulate(t - rt().time().time); }
    bool CraneMode() const { return sw->canvasCompact->enabled() && !sw->canvasTruck->enabled(); }
    bool TruckMode() const { return sw->canvasTruck->enabled() && !sw->canvasCompact->enabled(); }
    const Transform* CameraTarget() const { return cam->target(); }

    flow_test::TempDir store;
    std::unique_ptr<app::GameHarness> harness;
    MenuSceneSym* sw = nullptr;
    CameraZelk* cam = nullptr;
    GameObject* craneTruck = nullptr;
    GameObject* truck = nullptr;
};

}  // namespace

TEST_F(SwitchLevel, ScriptSwitchesTruckCraneTruck) {
    harness->Frame();
    // The level starts with no machine: both canvases and machines off, the truck frozen.
    EXPECT_FALSE(sw->canvasCompact->enabled() || sw->canvasTruck->enabled());
    EXPECT_FALSE(craneTruck->GetComponent<ZelkCompactCrane>()->enabled());
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->constraints, int(RigidbodyConstraints::FreezeAll));
    EXPECT_EQ(CameraTarget(), &rt().Find("StartView")->transform());

    RunUntil(3.5);
    EXPECT_TRUE(Log::CapturedContains("took the truck"));
    EXPECT_TRUE(TruckMode());
    EXPECT_TRUE(truck->GetComponent<ZelkTruckController>()->enabled());
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->constraints, int(RigidbodyConstraints::None));
    EXPECT_EQ(CameraTarget(), &truck->transform());
    EXPECT_TRUE(truck->GetComponent<AudioSource>()->isPlaying());  // the engine loop

    RunUntil(5.0);  // 0.9 s into the switch: the truck still has its controls
    EXPECT_TRUE(TruckMode());
    EXPECT_FALSE(truck->GetComponent<AudioSource>()->isPlaying());
    Vec3 parked = truck->transform().position();

    RunUntil(7.5);
    EXPECT_TRUE(CraneMode());
    EXPECT_TRUE(craneTruck->GetComponent<ZelkCompactCar>()->enabled());
    EXPECT_TRUE(rt().Find("CraneTruck/Hook")->GetComponent<ZelkCompactHook>()->blockRay_Bool);
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->constraints, int(RigidbodyConstraints::FreezeAll));
    EXPECT_LT(Distance(truck->transform().position(), parked), 1e-3f);
    EXPECT_EQ(CameraTarget(), &craneTruck->transform());

    RunUntil(9.0);  // switching back: the camera stays on the crane until its canvas goes
    EXPECT_EQ(CameraTarget(), &craneTruck->transform());
    RunUntil(12.0);
    EXPECT_TRUE(Log::CapturedContains("took the truck again"));
    EXPECT_TRUE(TruckMode());
    EXPECT_FALSE(craneTruck->GetComponent<ZelkCompactCar>()->enabled());
    EXPECT_FALSE(rt().Find("CraneTruck/Hook")->GetComponent<ZelkCompactHook>()->blockRay_Bool);
    EXPECT_EQ(CameraTarget(), &truck->transform());
    EXPECT_TRUE(harness->player()->Finished());
}
