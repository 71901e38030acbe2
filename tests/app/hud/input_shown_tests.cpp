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

struct InputCase {
    const char* name;
    int level;
    const char* script;  ///< input script; Esc closes the hint first
    std::vector<Shown> controls;
    float wheel = 0;  ///< sign of the steering wheel's angle (0: not checked)
    bool wheelAtRest = false;  ///< the wheel is back in the middle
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
        InputCase{"ExcavatorDriveMode", 10, "0.5 key down Q\n0.5 key down E\n",
                  {{"Ileri", true}, {"Sag", true}, {"Geri", false}}},
        InputCase{"ExcavatorArmKeysLightOnlyInArmMode", 10, "0.5 key down A\n0.5 key down W\n",
                  {{"DonSol", false}, {"BomUp", false}}},
        InputCase{"ExcavatorArmMode", 10, "0.4 key down Tab\n0.45 key up Tab\n0.6 key down A\n0.6 key down W\n",
                  {{"DonSol", true}, {"BomUp", true}, {"Geri", false}, {"Mode", false}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
