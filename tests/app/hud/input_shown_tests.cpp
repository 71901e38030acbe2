// Keyboard and gamepad input shown on the on-screen controls of every machine: an input script holds
// keys (or a gamepad's axis) and the control that does the same shows held, the steering wheel turns.

#include <gtest/gtest.h>

#include "app/game_harness.h"
#include "platform/input/input_script.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace {

struct Shown {
    const char* control;  ///< object name of a control on a shown canvas
    bool held;            ///< shown held at the end of the script
};

/// Where a stick's knob is drawn at the end of the script (-1..1 each way).
struct Knob {
    const char* control;
    float x, y;
    bool byKeys;  ///< shown from keys: the stick itself must read 0 (nothing written back)
};

struct InputCase {
    const char* name;
    int level;
    const char* script;  ///< input script; Esc closes the hint first
    std::vector<Shown> controls;
    float wheel = 0;  ///< sign of the steering wheel's angle (0: not checked)
    bool wheelAtRest = false;  ///< the wheel is back in the middle
    std::vector<Knob> knobs = {};
};

class InputShown : public ::testing::TestWithParam<InputCase> {};

eng::UiControl* ShownControl(levels::LevelRun& run, const std::string& name) {
    for (eng::UiControl* c : run.rt().ComponentsOf<eng::UiControl>())
        if (c->gameObject().name == name && run.ui().IsShown(*c)) return c;
    return nullptr;
}

TEST_P(InputShown, TheControlThatDoesTheSameShowsHeld) {
    const InputCase& c = GetParam();
    levels::LevelRun run(std::string("input_shown_") + c.name);
    run.scriptText = std::string("0.1 key down Escape\n0.15 key up Escape\n") + c.script;
    ASSERT_TRUE(run.Start("dozer", c.level)) << run.error;
    run.Simulate(1.5);
    for (const Shown& s : c.controls) {
        eng::UiControl* control = ShownControl(run, s.control);
        ASSERT_NE(control, nullptr) << s.control << " is not shown";
        EXPECT_EQ(control->ShownPressed(), s.held) << s.control;
        EXPECT_FALSE(control->IsPressed()) << s.control << ": no pointer holds it";
    }
    for (const Knob& k : c.knobs) {
        auto* stick = dynamic_cast<eng::Joystick*>(ShownControl(run, k.control));
        ASSERT_NE(stick, nullptr) << k.control << " is not a shown stick";
        EXPECT_FALSE(stick->IsPressed()) << k.control;
        EXPECT_NEAR(stick->shownValue().x, k.x, 0.02f) << k.control << ": the knob follows the input";
        EXPECT_NEAR(stick->shownValue().y, k.y, 0.02f) << k.control;
        EXPECT_EQ(stick->value(), eng::Vec2(0.0f)) << k.control << ": its handle is not moved";
        // The stick writes nothing back: the name reads what the script set (keys set nothing).
        const eng::Vec2 read = run.input().Joystick(stick->joystickName);
        EXPECT_NEAR(read.x, k.byKeys ? 0.0f : k.x, 0.02f) << k.control;
        EXPECT_NEAR(read.y, k.byKeys ? 0.0f : k.y, 0.02f) << k.control;
    }
    if (c.wheelAtRest) {
        auto* wheel = dynamic_cast<eng::SteeringWheel*>(ShownControl(run, "Steering"));
        ASSERT_NE(wheel, nullptr);
        EXPECT_NEAR(wheel->angle(), 0.0f, 1.0f) << "let go, the wheel comes back with the keyboard axis";
    }
    if (c.wheel != 0) {
        auto* wheel = dynamic_cast<eng::SteeringWheel*>(ShownControl(run, "Steering"));
        ASSERT_NE(wheel, nullptr);
        EXPECT_GT(wheel->angle() * c.wheel, 90.0f) << "the wheel picture turns";
        // Its spoke turns with it on screen (clockwise for a right turn).
        ASSERT_FALSE(wheel->gameObject().children().empty());
        const eng::GameObject* spoke = wheel->gameObject().children()[0].get();
        bool laidOut = false;
        for (const auto& e : run.ui().Elements()) {
            if (e.obj != spoke) continue;
            laidOut = true;
            EXPECT_LT(e.rotation * c.wheel, -90.0f);
        }
        EXPECT_TRUE(laidOut);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, InputShown,
    ::testing::Values(
        InputCase{"TruckSportAndSteering", 0, "0.5 key down LeftShift\n0.5 key down D\n0.5 key down W\n",
                  {{"Sport", true}, {"Throttle", true}, {"BrakePedal", false}, {"Couple", false}}, 1},
        InputCase{"TruckGamepad", 0, "0.5 axis Horizontal -1\n0.5 axis Vertical -1\n",
                  {{"BrakePedal", true}, {"Throttle", false}}, -1},
        InputCase{"TruckKeysLetGo", 0, "0.5 key down LeftShift\n0.5 key down D\n0.8 key up LeftShift\n0.8 key up D\n",
                  {{"Sport", false}}, 0, true},
        InputCase{"CraneSlewAndRope", 4,
                  "0.5 key down LeftControl\n0.5 key down LeftArrow\n0.5 key down X\n0.5 key down DownArrow\n",
                  {{"Govdesol", true}, {"Govdesag", false}, {"Anakolindir", true}, {"IpUzat", true}, {"IpKisalt", false}}},
        InputCase{"CraneCabinKeys", 4, "0.5 key down LeftAlt\n0.5 key down UpArrow\n",
                  {{"KabinKaldir", true}, {"KabinIndir", false}}},
        InputCase{"DumpTruckHandBrake", 8, "0.5 key down LeftShift\n0.5 key down A\n",
                  {{"HandBrake", true}, {"BedUp", false}}, -1},
        InputCase{"BackhoeRearAndFront", 9, "0.5 key down LeftAlt\n0.5 key down Z\n0.5 key down LeftControl\n0.5 key down O\n",
                  {{"SwingLeft", true}, {"SwingRight", false}, {"JawOpen", true}, {"JawClose", false}}},
        InputCase{"BackhoeRearSticksFollowTheirKeys", 9, "0.5 key down LeftAlt\n0.5 key down I\n0.5 key down N\n",
                  {}, 0, false, {{"sagdozer", 0, 1, true}, {"arkasagdozer", 1, 0, true}, {"dozer", 0, 0, true}}},
        InputCase{"BackhoeFrontStickFollowsItsKeys", 9, "0.5 key down LeftControl\n0.5 key down J\n0.5 key down K\n",
                  {}, 0, false, {{"dozer", -0.7071f, 0.7071f, true}, {"sagdozer", 0, 0, true}}},
        InputCase{"BackhoeStickKeysLetGo", 9, "0.5 key down LeftAlt\n0.5 key down U\n0.8 key up U\n",
                  {}, 0, false, {{"arkasagdozer", 0, 0, true}, {"sagdozer", 0, 0, true}}},
        InputCase{"BackhoeStickOneKeyOfTheChord", 9, "0.5 key down K\n", {}, 0, false, {{"sagdozer", 0, 0, true}}},
        InputCase{"BackhoeStickGamepad", 9, "0.5 joystick sagdozer 0.6 -0.8\n0.5 joystick dozer 0 0.5\n",
                  {}, 0, false, {{"sagdozer", 0.6f, -0.8f, false}, {"dozer", 0, 0.5f, false}, {"arkasagdozer", 0, 0, true}}},
        InputCase{"ExcavatorDriveMode", 10, "0.5 key down Q\n0.5 key down E\n",
                  {{"Ileri", true}, {"Sag", true}, {"Geri", false}}},
        InputCase{"ExcavatorArmKeysLightOnlyInArmMode", 10, "0.5 key down A\n0.5 key down W\n",
                  {{"DonSol", false}, {"BomUp", false}}},
        InputCase{"ExcavatorArmMode", 10, "0.4 key down Tab\n0.45 key up Tab\n0.6 key down A\n0.6 key down W\n",
                  {{"DonSol", true}, {"BomUp", true}, {"Geri", false}, {"Mode", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
