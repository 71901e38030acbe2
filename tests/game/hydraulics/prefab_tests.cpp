// The hydraulic machines' prefabs as levels place them: the digging machine's parts answer their
// joysticks, the dump truck's bed button tips the bed and opens the tailgate, the backhoe loader's
// joysticks and key buttons move its arms. Loaded from the shipped files with the interface system.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/backhoe/front_arrow.h"
#include "game/backhoe/key_pair_button.h"
#include "game/backhoe/rear_arron.h"
#include "game/backhoe/register.h"
#include "game/hydraulics/dump_truck_controller.h"
#include "game/hydraulics/mechanical_part.h"
#include "game/hydraulics/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/register.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/register.h"
#include "platform/ui/ui.h"
#include "tests/support/quiet_log.h"

namespace {

// Loads the digger, dump truck and backhoe prefabs into one scene and drives them as a player
// would, through named joysticks and buttons found by path. The fixture registers the component
// types before loading the scene, since the loader looks them up by name, then adds the loaded
// roots to the runtime. Tests run fixed 0.02 s steps and read the effect from part tilts, object
// rotations and positions, active flags and the log. Several bounds are loose on purpose, as they
// check that a part moved, not its exact speed.
void RegisterOnce() {
    // The registry is global to the process, so the initialiser of this static fills it once,
    // however many tests call in; the asset root is set on each call.
    static bool done = [] {
        auto& r = eng::ComponentRegistry::Global();
        eng::RegisterPhysicsComponents(r);
        eng::RegisterRenderComponents(r);
        eng::RegisterUiComponents(r);
        eng::RegisterAudioComponents(r);
        hydraulics::RegisterHydraulicsComponents(r);
        backhoe::RegisterBackhoeComponents(r);
        return true;
    }();
    (void)done;
    eng::AssetLibrary::Global().SetRoot(std::string(SANTIYE_SOURCE_DIR) + "/assets");
}

class Machines : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        RegisterOnce();
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        physics.Attach(rt);
        ui = std::make_unique<eng::UiSystem>(rt, &input);
        const char* scene = R"({"objects": [
            {"name": "Ground", "components": [{"type": "GroundCollider"}]},
            {"prefab": "prefabs/digger.json", "name": "Digger", "position": [20, 0, 0]},
            {"prefab": "prefabs/dump_truck.json", "name": "DumpTruck", "position": [0, 0, 0]},
            {"prefab": "prefabs/backhoe.json", "name": "Backhoe", "position": [-20, 0, 0]}]})";
        auto loaded = eng::LoadSceneText(scene, "machines.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // empty scene.
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        rt.AddRoots(std::move(loaded.roots));
        // Only one machine's canvas at a time, as in a level.
        for (const char* c : {"Digger/DiggerControls", "Backhoe/Controls"}) rt.Find(c)->SetActive(false);
    }
    void Run(double s) { rt.Simulate(s, 0.02); }
    // Finds the part by its base class, so it serves whichever concrete part the prefab uses. The
    // -1 lies outside the 0 to 1 tilt range and comes with a recorded failure.
    float Tilt(const std::string& path) {
        for (auto& c : rt.Find(path)->components())
            if (auto* p = dynamic_cast<hydraulics::MechanicalPart*>(c.get())) return p->MovementInput();
        ADD_FAILURE() << path << " has no hydraulic part";
        return -1;
    }
    // ASSERT_TRUE leaves only this helper; the calling test carries on with its failure recorded.
    void Press(const std::string& path, bool down) { ASSERT_TRUE(ui->PressButtonByPath(path, down)) << path; }

    eng::Runtime rt;
    eng::Input input;
    eng::PhysicsWorld physics;
    // Declared last, so it is destroyed first, while the runtime and input it was built on still
    // exist.
    std::unique_ptr<eng::UiSystem> ui;
};

TEST_F(Machines, TheDiggersPartsFollowTheirJoysticks) {
    struct Case {
        const char* stick;
        eng::Vec2 value;
        const char* part;
    };
    const std::string arm = "Digger/Govde/Bom";
    const Case cases[] = {
        {"dozer", {0, 1}, "Digger/Govde/Bom"},
        {"sag", {0, 1}, "Digger/Govde/Bom/Kisakol"},
        {"sag", {1, 0}, "Digger/Govde/Bom/Kisakol/Kova"},
        {"dozer", {1, 0}, "Digger/Govde/Bom/Kisakol/Kova/Uc"},
        {"dozer", {1, 0}, "Digger/Govde/Bom/Kisakol/UcPiston"},
    };
    Run(0.1);
    for (const Case& c : cases) {
        // Read anew for each case, because the scene is shared and earlier cases leave parts
        // moved: the last two use the same stick, so the tip cylinder has already travelled when
        // its turn comes.
        const float before = Tilt(c.part);
        input.SetJoystick(c.stick, c.value);
        Run(1);
        input.SetJoystick(c.stick, {0, 0});
        // Lets the controllers read the resting stick, since a step acts on the previous reading.
        Run(0.1);
        EXPECT_GT(Tilt(c.part), before + 0.15f) << c.part << " on " << c.stick;
    }
    const eng::Quat body = rt.Find("Digger/Govde")->transform().localRotation();
    input.SetJoystick("asd", {-1, 0});
    Run(1);
    EXPECT_GT(eng::AngleBetween(body, rt.Find("Digger/Govde")->transform().localRotation()), 15);
}

TEST_F(Machines, TheDumpTrucksBedButtonTipsTheBedAndOpensTheTailgate) {
    Run(0.5);
    ASSERT_TRUE(rt.Find("DumpTruck/Bed/Tailgate")->activeSelf());
    Press("DumpTruck/Controls/BedUp", true);
    Run(2);
    EXPECT_NEAR(Tilt("DumpTruck/Bed"), 0.4f, 0.01f);
    EXPECT_FALSE(rt.Find("DumpTruck/Bed/Tailgate")->activeSelf());
    EXPECT_TRUE(rt.Find("DumpTruck/Bed/TailgateOpen")->activeSelf());
    Press("DumpTruck/Controls/BedUp", false);
    Press("DumpTruck/Controls/BedDown", true);
    // At 0.2 a second the bed needs 2 s to come down from 0.4, so 3 s reaches the clamped 0.
    Run(3);
    EXPECT_EQ(Tilt("DumpTruck/Bed"), 0.0f);
    EXPECT_TRUE(rt.Find("DumpTruck/Bed/Tailgate")->activeSelf()) << "shut again at the bottom";
}

TEST_F(Machines, TheBackhoesSticksAndKeyButtonsMoveItsArms) {
    rt.Find("DumpTruck/Controls")->SetActive(false);
    rt.Find("Backhoe/Controls")->SetActive(true);
    Run(0.5);
    auto* hyd = rt.Find("Backhoe/Hydraulics");
    auto* front = hyd->GetComponent<backhoe::FrontArrow>();
    auto* rear = hyd->GetComponent<backhoe::RearArron>();
    ASSERT_TRUE(front && rear);
    input.SetJoystick("dozer", {0, -1});
    input.SetJoystick("sagdozer", {0, 1});
    Run(0.5);
    input.SetJoystick("dozer", {0, 0});
    input.SetJoystick("sagdozer", {0, 0});
    EXPECT_GT(front->armRot.x, 4);
    EXPECT_GT(rear->Arrow2.Angle(), 55 + 5);
    const eng::Vec3 extend = rt.Find("Backhoe/RearArm/SwingBase/Swing/Boom/Dipper/Extend")->transform().localPosition();
    Press("Backhoe/Controls/ExtendOut", true);
    Run(0.5);
    // The button works by holding two keys on the input service while it is pressed; they must go
    // up again on release, or the arm would keep extending.
    EXPECT_TRUE(input.GetKey(eng::Key::LeftAlt) && input.GetKey(eng::Key::P));
    Press("Backhoe/Controls/ExtendOut", false);
    Run(0.1);
    EXPECT_FALSE(input.GetKey(eng::Key::LeftAlt));
    EXPECT_LT(rt.Find("Backhoe/RearArm/SwingBase/Swing/Boom/Dipper/Extend")->transform().localPosition().y,
              extend.y - 0.15f);
    EXPECT_EQ(eng::Log::CapturedCount("[ui]"), 0) << "every button reaches its operation";
}

}  // namespace
