// Buttons that call operations taking an argument pass the call's fixed argument.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace eng::test {
namespace {

// Stands beside the fixture's recorder on the same target and keeps the string it was given, which
// shows that a call reached the right component with its argument.
class SceneButtons : public Component {
    ENG_COMPONENT(SceneButtons)
public:
    std::string loaded;
    void LoadLevel(const std::string& name) { loaded = name; }
    // Binding makes LoadLevel callable by its name, which is how a UiCall refers to it.
    void Bind(FieldVisitor& f) override { ENG_OP_STRING(f, LoadLevel); }
};

TEST_F(UiFixture, PlainEventsPassTheCallsFixedArgument) {
    auto& scenes = target->AddComponent<SceneButtons>();
    Button& b = AddButton("Level3", {0.5f, 0.5f}, {0, 0});
    // AddButton comes with calls of its own for press, release and click. Left in place, they
    // would add entries to rec->calls.
    b.onPress.clear();
    b.onRelease.clear();
    b.onClick.clear();
    UiCall select = Call("secim");
    select.intArgument = 3;
    UiCall load = Call("LoadLevel");
    // The operation lives on SceneButtons and not on the recorder, so the call has to name that
    // component.
    load.component = "SceneButtons";
    load.stringArgument = "dozer";
    UiCall plain = Call("tikla");
    plain.intArgument = 9;  // ignored: the operation takes none
    // One click runs all three in list order, each with its own argument.
    b.onClick = {select, load, plain};
    rt.Frame(0.02);
    ASSERT_TRUE(ui.PressButtonByPath("Canvas/Level3", true));
    rt.Frame(0.02);
    ASSERT_TRUE(ui.PressButtonByPath("Canvas/Level3", false));
    rt.Frame(0.02);
    EXPECT_EQ(rec->lastInt, 3);
    EXPECT_EQ(scenes.loaded, "dozer");
    // LoadLevel is not in this list because it writes to scenes.loaded and not to the recorder.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"secim", "tikla"}));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(UiFixture, AButtonShowsAndHidesAnObject) {
    auto& panel = AddElement("Panel", {0.5f, 0.5f}, {0, 200}, {200, 60});
    Button& open = AddButton("Open", {0.5f, 0.5f}, {-200, -100});
    Button& close = AddButton("Close", {0.5f, 0.5f}, {200, -100});
    UiCall show;
    show.target = &panel;
    show.component = "GameObject";
    show.operation = "SetActive";
    show.boolArgument = true;
    // The copy differs from show in its argument alone, so the two buttons prove that the bool is
    // passed on.
    UiCall hide = show;
    hide.boolArgument = false;
    open.onClick = {show};
    close.onClick = {hide};
    // Starting hidden makes each press a real change: Open turns the panel on, then Close turns it
    // off.
    panel.SetActive(false);
    for (auto [path, shown] : {std::pair{"Canvas/Open", true}, std::pair{"Canvas/Close", false}}) {
        ASSERT_TRUE(ui.PressButtonByPath(path, true));
        ASSERT_TRUE(ui.PressButtonByPath(path, false));
        // No frame runs after the release, so the call must have taken effect during the release
        // itself.
        EXPECT_EQ(panel.activeSelf(), shown) << path;
    }
}

TEST_F(UiFixture, AFingerOnTheSceneTurnsAndTwoPinchToZoom) {
    Button& b = AddButton("B", {0.5f, 0.5f}, {0, 0});
    Vec2 onButton = CentreOf(b);
    // A finger dragging a control moves no camera.
    ui.PointerDown(1, onButton);
    ui.PointerMove(1, onButton + Vec2(40, 0));
    ui.PointerUp(1, onButton + Vec2(40, 0));
    rt.Frame(0.02);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    // One finger on the scene drags like the mouse.
    ui.PointerDown(2, {100, 100});
    // The finger moves by (30, -10). Screen y grows upwards, so Mouse X is positive and Mouse Y
    // negative.
    ui.PointerMove(2, {130, 90});
    rt.Frame(0.02);
    EXPECT_GT(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_LT(input.GetAxis("Mouse Y"), 0.0f);
    // A second finger: spreading them zooms in, pinching zooms out.
    ui.PointerDown(3, {300, 100});
    // The other finger rests at (130, 90), so the gap grows from about 170 to 270 pixels.
    ui.PointerMove(3, {400, 100});
    rt.Frame(0.02);
    EXPECT_GT(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    // The gap shrinks from about 270 to 71 pixels, which reverses the sign of the wheel axis.
    ui.PointerMove(3, {200, 100});
    rt.Frame(0.02);
    EXPECT_LT(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "two fingers do not turn";
    ui.PointerUp(2, {130, 90});
    ui.PointerUp(3, {200, 100});
}

TEST_F(UiFixture, AHiddenPanelDoesNotHideTheControlsAfterIt) {
    auto& hidden = AddElement("Hidden", {0.5f, 0.5f}, {0, 200}, {200, 60});
    // The hidden panel has a child, and both come before "After" in the canvas. A walk that
    // stopped at the hidden branch would leave the button without a place.
    AddElement("Inside", {0.5f, 0.5f}, {0, 0}, {100, 30}, &hidden);
    hidden.SetActive(false);
    Button& after = AddButton("After", {0.5f, 0.5f}, {0, -100});
    rt.Frame(0.02);
    ui.Layout();
    EXPECT_TRUE(ui.IsShown(after));
    EXPECT_TRUE(ui.PressButtonByPath("Canvas/After", true));
}

}  // namespace
}  // namespace eng::test
