/*
 * Drives the on-screen controls through simulated fingers or by object path and checks what they
 * report. A test adds an element, runs a frame so it gets its place on the screen, then sends
 * pointer events at its centre. Buttons, sliders, toggles and dropdowns call their bound
 * operations during the event itself, and the shared recorder rec notes them. Sticks, wheels, axis
 * buttons and key buttons write into input instead, and their state is read after a further frame.
 * Several tests hide the canvas in the middle of a hold, since a control must let go even when no
 * pointer release arrives.
 */
#include "tests/platform/ui/ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

using Calls = std::vector<std::string>;

struct PressWay {
    const char* name;
    bool byPath;
};

// Runs every test once by pointer and once by path, so the two routes cannot drift apart.
class ButtonPress : public UiFixture, public ::testing::WithParamInterface<PressWay> {
protected:
    void Press(Button& b, bool down) {
        if (GetParam().byPath) {
            // The result is expected to be true, so a test for a refused press cannot go through
            // this helper and has to branch for itself.
            EXPECT_TRUE(ui.PressButtonByPath(b.gameObject().Path(), down));
        } else {
            Vec2 c = CentreOf(b);
            // Press and release both land on the centre, so the pointer route ends inside the
            // button and counts as a click.
            down ? ui.PointerDown(0, c) : ui.PointerUp(0, c);
        }
    }
};

TEST_P(ButtonPress, PressAndReleaseCallTheBoundPairAndClick) {
    Button& b = AddButton("Gaz", {1, 0}, {-120, 80});
    rt.Frame(0.02);
    Press(b, true);
    EXPECT_EQ(rec->calls, Calls({"basla"}));
    EXPECT_TRUE(rec->held);
    EXPECT_TRUE(b.IsPressed());
    rt.Frame(0.02);
    Press(b, false);
    // On release the release call comes first and the click call after it.
    EXPECT_EQ(rec->calls, Calls({"basla", "basladur", "tikla"}));
    EXPECT_FALSE(rec->held);
    EXPECT_FALSE(b.IsPressed());
}

TEST_P(ButtonPress, ButtonOnADisabledCanvasCannotBePressed) {
    Button& b = AddButton("Gaz", {0.5f, 0.5f}, {0, 0});
    canvas->SetEnabled(false);
    rt.Frame(0.02);
    if (GetParam().byPath) {
        // The path route reports the refusal in its result. PointerDown and PointerUp are judged
        // by the empty call list below.
        EXPECT_FALSE(ui.PressButtonByPath(b.gameObject().Path(), true));
    } else {
        ui.PointerDown(0, CentreOf(b));
        ui.PointerUp(0, CentreOf(b));
    }
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_FALSE(ui.IsShown(*b.gameObject().GetComponent<Image>()));
}

INSTANTIATE_TEST_SUITE_P(Ways, ButtonPress, ::testing::Values(PressWay{"pointer", false}, PressWay{"path", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ReleasingOutsideTheButtonReleasesWithoutClick) {
    Button& b = AddButton("Fren", {0.5f, 0.5f}, {0, 0});
    rt.Frame(0.02);
    ui.PointerDown(0, CentreOf(b));
    // (5, 5) lies near the screen's corner, well away from a button anchored in the middle.
    ui.PointerMove(0, {5, 5});
    ui.PointerUp(0, {5, 5});
    // "basladur" must still come, or whatever "basla" started would go on running. "tikla" is
    // missing because the finger left the button.
    EXPECT_EQ(rec->calls, Calls({"basla", "basladur"}));
}

TEST_F(UiFixture, HidingTheCanvasWhileHeldReleasesTheButton) {
    Button& b = AddButton("Fren", {0.5f, 0.5f}, {0, 0});
    rt.Frame(0.02);
    ui.PointerDown(3, CentreOf(b));
    // No PointerUp is sent: the release has to come from the frame that finds the canvas disabled.
    // It counts as a release and not as a click.
    canvas->SetEnabled(false);
    rt.Frame(0.02);
    EXPECT_EQ(rec->calls, Calls({"basla", "basladur"}));
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(UiFixture, TopmostElementTakesThePressAndPlainImagesBlock) {
    Button& under = AddButton("Under", {0.5f, 0.5f}, {0, 0});
    // Added after the button, so it lies on top of it, and at 400 by 400 units it covers the
    // button's centre.
    auto& cover = AddElement("Cover", {0.5f, 0.5f}, {0, 0}, {400, 400});
    cover.AddComponent<Image>();
    rt.Frame(0.02);
    ui.PointerDown(0, CentreOf(under));
    ui.PointerUp(0, CentreOf(under));
    EXPECT_TRUE(rec->calls.empty());
    // With raycastTarget off the image no longer takes the pointer, and the same press reaches the
    // button below.
    cover.GetComponent<Image>()->raycastTarget = false;
    ui.PointerDown(0, CentreOf(under));
    EXPECT_EQ(rec->calls, Calls({"basla"}));
}

TEST_F(UiFixture, AMissingOperationIsLoggedOnceAndTheOthersStillRun) {
    Log::BeginCapture();
    Button& b = AddButton("Bozuk", {0.5f, 0.5f}, {0, 0});
    // The unknown call goes in front of the working one, so giving up at the first failure would
    // lose "basla".
    b.onPress.insert(b.onPress.begin(), Call("yok_boyle_bir_islem"));
    rt.Frame(0.02);
    for (int i = 0; i < 3; ++i) {
        ui.PointerDown(0, CentreOf(b));
        ui.PointerUp(0, CentreOf(b));
    }
    EXPECT_EQ(Log::CapturedCount("yok_boyle_bir_islem"), 1);
    // Counts one name instead of comparing the list, because each round also adds the release and
    // click calls.
    EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), "basla"), 3);
    Log::EndCapture();
}

TEST_F(UiFixture, JoystickDraggedRightReadsAboveThresholdAndReturnsToZero) {
    auto& o = AddElement("StickObj", {0, 0}, {200, 200}, {240, 240});
    auto& stick = o.AddComponent<Joystick>();
    stick.joystickName = "vincana";
    rt.Frame(0.02);
    Vec2 c = CentreOf(stick);
    ui.PointerDown(1, c);
    // Half the element's width in screen pixels, so the canvas scale is already in it. Moves given
    // as a share of it push the stick equally far on any screen.
    float halfPixels = ui.ScreenRectOf(o).width * 0.5f;
    ui.PointerMove(1, c + Vec2(halfPixels * 0.8f, 0));
    rt.Frame(0.02);
    EXPECT_GT(input.Joystick("vincana").x, 0.3f);
    EXPECT_NEAR(input.Joystick("vincana").y, 0.0f, 1e-4f);
    // An offset of (5, 5) half-widths would leave (1, 1) if each axis were clamped alone, a length
    // of 1.41. The check below wants the length to be 1.
    ui.PointerMove(1, c + Vec2(halfPixels * 5, halfPixels * 5));  // past the rim: clamped to the unit circle
    rt.Frame(0.02);
    EXPECT_NEAR(glm::length(input.Joystick("vincana")), 1.0f, 1e-3f);
    ui.PointerUp(1, c);
    rt.Frame(0.02);
    EXPECT_EQ(input.Joystick("vincana"), Vec2(0.0f));
}

TEST_F(UiFixture, TwoPointersHoldPedalAndWheelTogether) {
    auto& gasObj = AddElement("Gas", {1, 0}, {-120, 120}, {160, 200});
    auto& gas = gasObj.AddComponent<AxisButton>();
    gas.axisName = "Vertical";
    gas.value = 1;
    auto& wheelObj = AddElement("Wheel", {0, 0}, {180, 180}, {260, 260});
    auto& wheel = wheelObj.AddComponent<SteeringWheel>();
    rt.Frame(0.02);
    Vec2 wc = CentreOf(wheel);
    // 0.4 of the width stays inside the wheel, whose edge is at 0.5.
    float r = ui.ScreenRectOf(wheelObj).width * 0.4f;
    ui.PointerDown(1, CentreOf(gas));
    ui.PointerDown(2, wc + Vec2(0, r));  // top of the wheel
    ui.PointerMove(2, wc + Vec2(r, 0));  // a quarter turn clockwise
    rt.Frame(0.02);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    // A quarter turn to the right gives +90 degrees out of maxAngle. The axis is that fraction.
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 90.0f / wheel.maxAngle, 0.02f);
    // Pointer 1 lets go of the pedal while pointer 2 keeps the wheel, so each pointer must
    // remember its own control.
    ui.PointerUp(1, CentreOf(gas));
    rt.Frame(0.02);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
    EXPECT_GT(input.GetAxisRaw("Horizontal"), 0.3f);  // still held
    ui.PointerUp(2, wc);
    // The wheel needs time to turn back, so a whole second is simulated instead of one frame.
    rt.Simulate(1.0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);  // sprung back
}

// Two stick buttons held by two fingers push both axes of one stick; each lets go of its own.
TEST_F(UiFixture, StickButtonsHoldTheirAxisWhileHeldAndLetGoOfItAlone) {
    auto addStickButton = [&](const char* name, Vec2 offset, const char* axis, float value) -> JoystickButton& {
        auto& b = AddElement(name, {0.5f, 0.5f}, offset, {80, 60}).AddComponent<JoystickButton>();
        b.joystickName = "vincana";
        b.axis = axis;
        b.value = value;
        return b;
    };
    JoystickButton& slew = addStickButton("SlewLeft", {-200, 0}, "x", -1);
    JoystickButton& boom = addStickButton("BoomUp", {200, 0}, "y", 1);
    rt.Frame(0.02);
    ui.PointerDown(1, CentreOf(slew));
    ui.PointerDown(2, CentreOf(boom));
    for (int i = 0; i < 50; ++i) rt.Frame(0.02);  // a second held: every frame reads it
    // Each button writes its own axis and leaves the other alone. The pair is not shortened to
    // length 1, unlike a dragged stick.
    EXPECT_EQ(input.Joystick("vincana"), Vec2(-1, 1));
    ui.PointerUp(1, CentreOf(slew));
    rt.Frame(0.02);
    EXPECT_EQ(input.Joystick("vincana"), Vec2(0, 1));
    input.SetJoystick("vincana", Vec2(0.5f, 0));  // a script or the stick takes over the name
    ui.PointerUp(2, CentreOf(boom));
    rt.Frame(0.02);
    // The release may clear y alone. If the button wrote the whole stick, or went on writing, the
    // 0.5 in x would be lost.
    EXPECT_EQ(input.Joystick("vincana"), Vec2(0.5f, 0)) << "a released button writes its zero once";
}

TEST_F(UiFixture, StickButtonHiddenWhileHeldLetsItsAxisGo) {
    auto& b = AddElement("SlewRight", {0.5f, 0.5f}, {0, 0}, {80, 60}).AddComponent<JoystickButton>();
    // axis and value keep their defaults, which the first check shows to act as x and +1.
    b.joystickName = "vincana";
    rt.Frame(0.02);
    ui.PointerDown(1, CentreOf(b));
    rt.Frame(0.02);
    EXPECT_EQ(input.Joystick("vincana").x, 1.0f);
    // The finger stays down, so the axis has to be cleared because the button is hidden.
    canvas->SetEnabled(false);
    rt.Frame(0.02);
    EXPECT_EQ(input.Joystick("vincana"), Vec2(0.0f));
}

struct KeyButtonCase {
    const char* name;
    bool hideWhileHeld;  // else released by the pointer
};

// Both ways of letting go must end in the same state, with no key left down.
class KeyButtonHold : public UiFixture, public ::testing::WithParamInterface<KeyButtonCase> {};

TEST_P(KeyButtonHold, HoldsKeyAndModifierUntilLetGo) {
    auto& b = AddElement("CabinUp", {0.5f, 0.5f}, {0, 0}, {80, 60}).AddComponent<KeyButton>();
    b.key = Key::UpArrow;
    b.modifier = Key::LeftAlt;
    rt.Frame(0.02);
    ui.PointerDown(1, CentreOf(b));
    rt.Frame(0.02);
    // A second frame shows that the key is held and does not just flash for the frame of the
    // press.
    rt.Frame(0.02);
    EXPECT_TRUE(input.GetKey(Key::UpArrow) && input.GetKey(Key::LeftAlt));
    if (GetParam().hideWhileHeld)
        canvas->SetEnabled(false);
    else
        ui.PointerUp(1, CentreOf(b));
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_FALSE(input.GetKey(Key::UpArrow));
    // The modifier is checked on its own, since one left down would change the meaning of later
    // keys.
    EXPECT_FALSE(input.GetKey(Key::LeftAlt));
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyButtonHold,
                         ::testing::Values(KeyButtonCase{"LetGo", false}, KeyButtonCase{"HiddenWhileHeld", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, SliderDragCallsItsFloatOperationWithTheValue) {
    auto& o = AddElement("Mesafe", {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& s = o.AddComponent<Slider>();
    s.minValue = 10;
    s.maxValue = 30;
    s.onValueChanged.push_back(Call("deger"));
    rt.Frame(0.02);
    ScreenRect r = ui.ScreenRectOf(o);
    // A press alone already sets the value: a quarter of the way from 10 to 30 is 10 + 0.25 * 20 =
    // 15.
    ui.PointerDown(0, {r.x + r.width * 0.25f, r.center().y});
    EXPECT_NEAR(rec->lastFloat, 15.0f, 0.01f);
    // Twice the width lies past the right end, so the value stops at maxValue.
    ui.PointerMove(0, {r.x + r.width * 2, r.center().y});
    EXPECT_FLOAT_EQ(rec->lastFloat, 30.0f);
    ui.PointerUp(0, {r.x + r.width * 2, r.center().y});
    // Counted after the release, so the comparison covers SetValue alone.
    size_t n = rec->calls.size();
    s.SetValue(30);  // unchanged: no call
    EXPECT_EQ(rec->calls.size(), n);
}

TEST_F(UiFixture, ToggleClickFlipsAndReportsTheNewState) {
    auto& o = AddElement("Shaft", {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto& t = o.AddComponent<Toggle>();
    t.isOn = false;
    t.onValueChanged.push_back(Call("acik"));
    rt.Frame(0.02);
    EXPECT_TRUE(ui.PressButtonByPath("Canvas/Shaft", true));
    EXPECT_TRUE(ui.PressButtonByPath("Canvas/Shaft", false));
    EXPECT_TRUE(t.isOn);
    EXPECT_TRUE(rec->lastBool);
    t.SetIsOnWithoutNotify(false);
    // One call in all: the press makes none, the click makes one and SetIsOnWithoutNotify adds
    // none.
    EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(UiFixture, DropdownOpensAndSelectsTheOptionUnderThePointer) {
    auto& o = AddElement("Quality", {0.5f, 0.5f}, {0, 100}, {300, 50});
    auto& d = o.AddComponent<Dropdown>();
    d.options = {"Düşük", "Orta", "Yüksek"};
    d.onValueChanged.push_back(Call("secim"));
    rt.Frame(0.02);
    Vec2 c = CentreOf(d);
    ui.PointerDown(0, c);
    ui.PointerUp(0, c);
    ASSERT_TRUE(d.expanded());
    float optionHeight = ui.ScreenRectOf(o).height;
    // Each option is as tall as the box and the list hangs below it. The first option's centre is
    // one height down and the third's is three. Screen y grows upwards, hence the minus, and the
    // third option has index 2.
    Vec2 third = c - Vec2(0, optionHeight * 3);  // third option below the box
    ui.PointerDown(0, third);
    ui.PointerUp(0, third);
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(rec->lastInt, 2);
}

TEST_F(UiFixture, UnknownPathOrObjectWithoutControlIsRefused) {
    AddElement("Label", {0.5f, 0.5f}, {0, 0}, {100, 30}).AddComponent<Text>().text = "x";
    rt.Frame(0.02);
    EXPECT_FALSE(ui.PressButtonByPath("Canvas/Nope", true));
    // The object exists and is visible but has a Text and no control, so finding the path is not
    // enough.
    EXPECT_FALSE(ui.PressButtonByPath("Canvas/Label", true));
}

}  // namespace

namespace {

TEST_F(UiFixture, DropdownIndexOutsideItsOptionsIsClampedWhenSet) {
    auto& o = AddElement("Res", {0.5f, 0.5f}, {0, 0}, {300, 50});
    auto& d = o.AddComponent<Dropdown>();
    d.options = {"720p", "1080p"};
    // Writing the field directly skips the clamp, so an index outside the list can be there before
    // SetValue runs.
    d.value = 7;  // as a scene file may write it
    d.onValueChanged.push_back(Call("secim"));
    // With two options the last index is 1, so 9 becomes 1 and -4 becomes 0. The call receives the
    // clamped index, not the one asked for.
    d.SetValue(9);
    EXPECT_EQ(d.value, 1);
    d.SetValue(-4);
    EXPECT_EQ(d.value, 0);
    EXPECT_EQ(rec->lastInt, 0);
}

TEST_F(UiFixture, InteractableFalseBlocksThePressButKeepsTheButtonVisible) {
    Button& b = AddButton("Kapali", {0.5f, 0.5f}, {0, 0});
    b.interactable = false;
    rt.Frame(0.02);
    ui.PointerDown(0, CentreOf(b));
    ui.PointerUp(0, CentreOf(b));
    EXPECT_FALSE(ui.PressButtonByPath("Canvas/Kapali", true));
    EXPECT_TRUE(rec->calls.empty());
    // A button that cannot be used is still drawn, unlike one on a disabled canvas.
    EXPECT_TRUE(ui.IsShown(*b.gameObject().GetComponent<Image>()));
}

}  // namespace
