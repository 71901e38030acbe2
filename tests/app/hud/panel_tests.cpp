// The panels of a level in front of the HUD: each one hides the machine's controls while it is open,
// Esc and Enter work them, and the pause menu stops the level's time.
#include <gtest/gtest.h>

#include "game/flow/hud_panels.h"
#include "game/flow/timer.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace hud {
namespace {

// One panel and one machine control of the same level, both given as full object paths from the
// scene's roots.
struct PanelCase {
    const char* name;
    int level;
    const char* panel;     // opened by the test
    const char* control;   // a machine control that must hide
    // True for a panel that ends the level: the test then also expects the hint closed and the
    // timer disabled.
    bool result;
};

class PanelHidesControls : public ::testing::TestWithParam<PanelCase> {};

// Shows the control with no panel open, opens the panel and expects the control hidden, then
// closes it and expects the control back. Panels are opened by activating their objects directly,
// without playing the level to its end.
TEST_P(PanelHidesControls, WhileItIsOpen) {
    const PanelCase& c = GetParam();
    levels::LevelRun run(std::string("panel_") + c.name);
    ASSERT_TRUE(run.Start("dozer", c.level)) << run.error;
    run.Simulate(0.1);
    eng::GameObject* helper = run.rt().Find("Levels/Level" + std::to_string(c.level) + "/LevelUI/Helper");
    ASSERT_NE(helper, nullptr);
    // The hint is itself a panel that hides the controls, so it has to be closed before the
    // control can be seen.
    helper->SetActive(false);
    // The crane starts off in its levels; its canvas is the one shown.
    eng::GameObject* control = run.rt().Find(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    auto* ctl = control->GetComponent<eng::UiControl>();
    ASSERT_NE(ctl, nullptr);
    run.Simulate(0.1);
    // Without this check, a control that was never shown would pass the hidden check below.
    ASSERT_TRUE(run.ui().IsShown(*ctl)) << "shown while no panel is open";

    eng::GameObject* panel = run.rt().Find(c.panel);
    ASSERT_NE(panel, nullptr) << c.panel;
    helper->SetActive(true);  // a hint left open under a result closes
    panel->SetActive(true);
    run.Simulate(0.1);
    // Lays out again after the step, so the checks below read the screen with the panel open.
    run.ui().Layout();
    EXPECT_FALSE(run.ui().IsShown(*ctl)) << "hidden while " << c.panel << " is open";
    EXPECT_FALSE(run.ui().HitTest(run.ui().ScreenRectOf(*control).center()) == control)
        << "a hidden control cannot be pressed";
    // For "Finish" the result flag is true, so the hint must have closed. For "Pause" it must
    // still be open, and for "Hint" the helper is the opened panel itself.
    EXPECT_EQ(helper->activeSelf(), !c.result) << "a result panel closes the hint";
    auto* canvas = control->GetComponentInParent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->enabled()) << "hidden, not disabled: the active machine stays as it was";
    if (c.result) {
        auto* timer = run.rt().Find("UI")->GetComponent<flow::Timer>();
        EXPECT_FALSE(timer->enabled()) << "the clock stops with the result";
    }

    panel->SetActive(false);
    // In the cases without a result the hint reopened above is still active and would keep the
    // control hidden.
    helper->SetActive(false);
    run.Simulate(0.1);
    EXPECT_TRUE(run.ui().IsShown(*ctl)) << "back when the panel closes";
}

// The flag decides the extra checks: "Delivery" expects a closed hint and a stopped timer, while
// "MachineWindow" expects the hint to stay open and leaves the timer unchecked.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelHidesControls,
    ::testing::Values(
        PanelCase{"Hint", 0, "Levels/Level0/LevelUI/Helper", "Levels/Level0/Truck/Controls/Throttle", false},
        PanelCase{"Finish", 0, "Levels/Level0/LevelUI/Finish", "Levels/Level0/Truck/Controls/Throttle", true},
        PanelCase{"Failure", 1, "UI/Failed", "Levels/Level1/Truck/Controls/Couple", true},
        PanelCase{"Pause", 2, "UI/Pause", "Levels/Level2/Truck/Controls/Steering", false},
        PanelCase{"Delivery", 4, "UI/CargoFinish", "Levels/Level4/CraneTruck/CraneCanvas/HookControls/Sistemac", true},
        PanelCase{"MachineWindow", 5, "UI/Pause", "Levels/Level5/Select/Window/CraneButton", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two presses of Esc do different things: the first closes the hint, the second opens the pause
// menu. Game time, the truck's position and the clock text are recorded at the pause and compared
// after two more simulated seconds, then Enter resumes.
TEST(PanelKeys, EscPausesAndTimePhysicsAndTheClockStandStill) {
    levels::LevelRun run("panel_pause");
    ASSERT_TRUE(run.Start("dozer", 0)) << run.error;
    run.Simulate(0.1);
    eng::GameObject* helper = run.rt().Find("Levels/Level0/LevelUI/Helper");
    ASSERT_TRUE(helper->activeSelf()) << "the hint is open at the start";
    run.input().PressKey(eng::Key::Escape);
    run.Simulate(0.02);
    // Released after one step, so that the next Esc counts as a new press.
    run.input().ReleaseKey(eng::Key::Escape);
    EXPECT_FALSE(helper->activeSelf()) << "Esc closes the hint first";
    // The axis stays at full for the rest of the test, so the truck has a reason to move both
    // during the pause and after it.
    run.input().SetVirtualAxis("Vertical", 1);
    run.Simulate(3);
    eng::GameObject* pause = run.rt().Find("UI/Pause");
    // Three seconds of driving lie between the two presses, so this shows that the first Esc did
    // not open the menu as well.
    ASSERT_FALSE(pause->activeSelf());
    run.input().PressKey(eng::Key::Escape);
    run.Simulate(0.02);
    run.input().ReleaseKey(eng::Key::Escape);
    ASSERT_TRUE(pause->activeSelf()) << "then Esc opens the pause menu";
    eng::GameObject* truck = run.rt().Find("Levels/Level0/Truck");
    const eng::Vec3 at = truck->transform().position();
    const double game = run.rt().time().time;
    const std::string clock = run.rt().Find("UI/Clock/Text")->GetComponent<eng::Text>()->text;
    run.Simulate(2);
    // Compared exactly, with no tolerance: not even one step of game time may pass during the
    // pause.
    EXPECT_EQ(run.rt().time().time, game);
    EXPECT_EQ(truck->transform().position(), at) << "the truck stands still under full throttle";
    EXPECT_EQ(run.rt().Find("UI/Clock/Text")->GetComponent<eng::Text>()->text, clock);
    // Enter presses the pause menu's main button: resume.
    run.input().PressKey(eng::Key::Return);
    run.Simulate(0.02);
    run.input().ReleaseKey(eng::Key::Return);
    run.Simulate(0.5);
    EXPECT_FALSE(pause->activeSelf());
    // About half a second has been simulated since Enter; asking for more than 0.4 leaves room for
    // the steps around the resume.
    EXPECT_GT(run.rt().time().time, game + 0.4);
    EXPECT_GT(glm::distance(truck->transform().position(), at), 0.5f) << "driving again";
}

// Opens the failure panel by hand on level 1, tries Esc on it, then presses Enter and expects the
// same level to begin again.
TEST(PanelKeys, EnterPressesTheResultsMainButtonAndEscLeavesItOpen) {
    levels::LevelRun run("panel_enter");
    ASSERT_TRUE(run.Start("dozer", 1)) << run.error;
    run.Simulate(0.1);
    eng::GameObject* failed = run.rt().Find("UI/Failed");
    failed->SetActive(true);
    run.Simulate(0.1);
    run.input().PressKey(eng::Key::Escape);
    run.Simulate(0.02);
    run.input().ReleaseKey(eng::Key::Escape);
    run.Simulate(0.1);
    EXPECT_TRUE(failed->activeSelf()) << "Esc does not close a result";
    EXPECT_FALSE(run.rt().Find("UI/Pause")->activeSelf()) << "and no pause over a result";
    run.input().PressKey(eng::Key::Return);
    run.Simulate(0.1);
    // Looks the panel up again because a restart may replace the scene's objects, leaving the
    // earlier pointer stale. A missing panel passes as well as a closed one.
    EXPECT_FALSE(run.rt().Find("UI/Failed") && run.rt().Find("UI/Failed")->activeSelf())
        << "Enter pressed TEKRAR: the level starts again";
    // The stored level is still the one the run started with, so Enter repeated it and did not
    // move on to another.
    EXPECT_EQ(run.store().GetInt("TruckLevelID"), 1);
}

}  // namespace
}  // namespace hud
