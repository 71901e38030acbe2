// Window events reach Input and the pointer listener: keys by scancode, the mouse with
// its y flipped to the bottom-left origin, touches with small ids, and the close request.

#include <SDL.h>

#include "tests/platform/render/render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// Pushed SDL events are read when rt.Frame runs, so each test pushes first, runs a frame, and then
// looks at input or at the recorded pointers.
class WindowEvents : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip raised in the base's SetUp returns from that function alone, so it has to be
        // asked for here before the renderer is used.
        if (IsSkipped()) return;
        renderer.SetInput(&input);
        // Appends in order of delivery, which lets the tests address events by index.
        renderer.onPointer = [this](const PointerEvent& e) { pointers.push_back(e); };
    }
    // SDL copies the event into its queue, so the address of a parameter is enough. SDL_PushEvent
    // gives 1 when queued, 0 when filtered out and a negative number on error.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Sets the scancode and leaves the keycode at zero, so a mapping that went by keycode would
    // fail these tests.
    void PushKey(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        Push(e);
    }
    std::vector<PointerEvent> pointers;
};

struct KeyCase {
    SDL_Scancode sc;
    Key key;
};

TEST_F(WindowEvents, KeysArriveAsTheGamesKeys) {
    // SDL orders the digit scancodes 1 to 9 and then 0, so both 1 and 0 are listed: an offset
    // counted from 1 does not reach 0.
    const KeyCase cases[] = {{SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_LSHIFT, Key::LeftShift},
                             {SDL_SCANCODE_1, Key::Alpha1},      {SDL_SCANCODE_0, Key::Alpha0},
                             {SDL_SCANCODE_UP, Key::UpArrow},    {SDL_SCANCODE_SPACE, Key::Space},
                             {SDL_SCANCODE_KP_5, Key::Keypad5},  {SDL_SCANCODE_F3, Key::F3}};
    for (const auto& c : cases) {
        PushKey(c.sc, true);
        rt.Frame(0.02);
        rt.Frame(0.02);  // pressed keys show from the next frame's input step
        EXPECT_TRUE(input.GetKey(c.key)) << KeyName(c.key);
        PushKey(c.sc, false);
        rt.Frame(0.02);
        rt.Frame(0.02);
        EXPECT_FALSE(input.GetKey(c.key)) << KeyName(c.key);
    }
}

TEST_F(WindowEvents, MouseButtonIsPointerZeroWithYFromTheBottom) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    Push(e);
    // The same event is sent again as the release, with button and position unchanged.
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    rt.Frame(0.02);
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].id, 0);
    EXPECT_EQ(pointers[0].phase, PointerEvent::Phase::Down);
    // SDL counts y down from the top: y 50 in a window 600 high would be 550 from the bottom.
    EXPECT_EQ(pointers[0].position, Vec2(100, float(renderer.height() - 50)));
    EXPECT_EQ(pointers[1].phase, PointerEvent::Phase::Up);
}

TEST_F(WindowEvents, TouchesGetTheirOwnSmallIdsWhileHeld) {
    // SDL gives finger positions as fractions of the window, 0 to 1, with y from the top.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 77, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);  // takes the freed id
    rt.Frame(0.02);
    ASSERT_EQ(pointers.size(), 4u);
    // Id 0 is the mouse, so touches start at 1. Finger 9001 gets 1, finger 77 gets 2, lifting 9001
    // frees 1, and finger 5 receives it, all within a single frame.
    EXPECT_EQ(pointers[0].id, 1);
    EXPECT_EQ(pointers[1].id, 2);
    EXPECT_EQ(pointers[2].id, 1);
    EXPECT_EQ(pointers[2].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(pointers[3].id, 1);
    EXPECT_NEAR(pointers[1].position.x, 0.75f * float(renderer.width()), 1e-3f);
    // 0.25 from the top is 0.75 from the bottom.
    EXPECT_NEAR(pointers[1].position.y, 0.75f * float(renderer.height()), 1e-3f);
}

TEST_F(WindowEvents, ClosingTheWindowAsksTheRuntimeToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    rt.Frame(0.02);
    EXPECT_TRUE(renderer.CloseRequested());
    EXPECT_TRUE(rt.QuitRequested());
}

}  // namespace

namespace {

class ControllerEvents : public WindowEvents {
protected:
    // Takes v from -1 to 1 and scales it to SDL's 16-bit range: 1 becomes 32767 and 0.1 becomes
    // 3276.
    void Axis(SDL_GameControllerAxis axis, float v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = Uint8(axis);
        e.caxis.value = Sint16(v * 32767);
        Push(e);
    }
};

TEST_F(ControllerEvents, LeftStickDrivesTheAxesPastTheDeadZoneAndLetsGoAtRest) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    // SDL's stick y grows downward, so -1 here must come out as +1 on "Vertical".
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // pushed away from the player: forward
    rt.Frame(0.02);
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), 1.0f, 1e-3f);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);  // inside the dead zone
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    rt.Frame(0.02);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    // At rest the stick no longer writes: an on-screen pedal keeps its axis.
    input.SetVirtualAxis("Vertical", -1.0f);
    // A stick that wrote its zero each frame would wipe the -1 during this one.
    rt.Frame(0.02);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(ControllerEvents, RightStickTurnsTheCameraLikeTheMouse) {
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, -1.0f);
    rt.Frame(0.02);
    EXPECT_LT(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
    // Letting go must bring the axis back to exactly zero, or the camera would keep turning.
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    rt.Frame(0.02);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(ControllerEvents, ButtonsPressTheirKeys) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(e);
    // Two frames, as for keyboard keys: the press shows from the second frame's input step.
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_TRUE(input.GetKey(Key::Space));
    e.type = SDL_CONTROLLERBUTTONUP;
    Push(e);
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_FALSE(input.GetKey(Key::Space));
}

}  // namespace
