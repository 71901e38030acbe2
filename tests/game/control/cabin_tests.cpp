// Cab doors and windows: the swing about each part's own up axis, the easing per
// frame, the toggle back, the door sound and what an empty field does.

#include "game/control/cabin.h"
#include "tests/game/control/control_fixture.h"

using namespace control;

using namespace eng;
using namespace controltest;

namespace {

// A cab with two doors and two windows, each on its own key. Tests run a first frame, press keys
// through the input, and read the parts' local rotations and the number of sounds playing on the
// cab's source.
class CabinScene : public ControlScene {
protected:
    // With false the cab gets no AudioSource and the source pointer stays null, so such a test
    // must not read it.
    explicit CabinScene(bool withSource = true) {
        GameObject& cab = rt.CreateObject("Cab");
        if (withSource) source = &cab.AddComponent<AudioSource>();
        doorL = &cab.CreateChild("DoorL").transform();
        doorR = &cab.CreateChild("DoorR").transform();
        windowL = &cab.CreateChild("WindowL").transform();
        windowR = &cab.CreateChild("WindowR").transform();
        cabin = &cab.AddComponent<Cabin>();
        cabin->Door_Left = doorL;
        cabin->Door_Right = doorR;
        cabin->Window_Left = windowL;
        cabin->Window_Right = windowR;
        cabin->keyLeftDoor = Key::Q;
        cabin->keyRightDoor = Key::E;
        cabin->keyLeftWindow = Key::Z;
        cabin->keyRightWindow = Key::C;
        // The sign gives the side a part swings to. The doors mirror each other at 70 and -70, the
        // windows at 40 and -40.
        cabin->angelFB_LeftDoor = 70;
        cabin->angelFB_RightDoor = -70;
        cabin->angelFB_LeftWindow = 40;
        cabin->angelFB_RightWindow = -40;
        // The clip has to outlast the tests: they count the presses by the sounds still playing,
        // in one case after more than 400 frames.
        cabin->doorS = QuietClip("door", 30.0);
    }
    // An angle without a sign, so a door swung to -70 also reads 70. A part that does not begin
    // unrotated needs its start rotation passed in.
    float Opened(const Transform& part, Quat start = QuatIdentity()) const {
        return AngleBetween(start, part.localRotation());
    }

    AudioSource* source = nullptr;
    Transform *doorL, *doorR, *windowL, *windowR;
    Cabin* cabin;
};

// nlerp from the start toward 70 degrees with t: angle = 2 atan(t sin35 / (1 - t + t cos35)).
struct EaseCase {
    double dt;
    // Angle from the start rotation after a single frame of length dt, the one in which the key
    // goes down.
    float firstFrameDegrees;
};
class CabinEasing : public CabinScene, public ::testing::WithParamInterface<EaseCase> {};

// The share covered is t = 3 * dt. Blending rotations by t and normalising does not give t times
// the angle: t = 0.06 yields 3.985 degrees, where 0.06 * 70 would be 4.2.
TEST_P(CabinEasing, FirstFrameAfterThePressCoversTheEasedShare) {
    const EaseCase& c = GetParam();
    rt.Frame(kDt);
    Tap(Key::Q, c.dt);
    EXPECT_NEAR(Opened(*doorL), c.firstFrameDegrees, 0.01f);
    EXPECT_NEAR(Opened(*doorR), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cabin, CabinEasing,
                         ::testing::Values(EaseCase{0.02, 3.985f},   // t = 0.06
                                           EaseCase{0.1, 20.62f},    // t = 0.3
                                           EaseCase{0.34, 70.0f},    // t clamped to 1: jumps
                                           EaseCase{1.0, 70.0f}));

}  // namespace

using CabinTest = CabinScene;

// Closing uses the same blend as opening, so its first frame takes off the same 3.985 degrees. The
// end angles have a tolerance because the easing approaches its target without landing on it
// exactly.
TEST_F(CabinTest, DoorEasesOpenAndTheNextPressBringsItBack) {
    rt.Frame(kDt);
    Tap(Key::Q);
    float previous = Opened(*doorL);
    Frames(5);
    EXPECT_GT(Opened(*doorL), previous);  // still closing the gap
    Frames(200);
    EXPECT_NEAR(Opened(*doorL), 70.0f, 0.05f);

    Tap(Key::Q);
    EXPECT_NEAR(Opened(*doorL), 70.0f - 3.985f, 0.05f);
    Frames(200);
    EXPECT_NEAR(Opened(*doorL), 0.0f, 0.05f);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
}

TEST_F(CabinTest, SwingTurnsAboutThePartsOwnUpAxis) {
    // With this tilt the part's up axis differs from the world's, so a swing about the wrong axis
    // would show.
    const Quat tilted = Euler(30, 0, 90);
    doorL->SetLocalRotation(tilted);
    rt.Frame(kDt);
    // A frame of 0.5 s makes t = 1.5, clamped to 1, so the whole swing is done in this frame.
    Tap(Key::Q, 0.5);
    EXPECT_NEAR(Opened(*doorL, tilted), 70.0f, 0.01f);
    Vec3 upBefore = tilted * Dir::Up;
    Vec3 upAfter = doorL->localRotation() * Dir::Up;
    // A turn about the part's own up axis leaves that axis where it was. The signed angle measured
    // about it then shows the direction as well as the size of the swing.
    EXPECT_NEAR(Distance(upBefore, upAfter), 0.0f, 1e-4f);
    float turned = SignedAngle(tilted * Dir::Forward, doorL->localRotation() * Dir::Forward, upBefore);
    EXPECT_NEAR(turned, 70.0f, 0.01f);
}

// The second press changes the target, not the current rotation. The angle therefore shrinks from
// the midway value in the very frame of the press, with no jump to fully open first.
TEST_F(CabinTest, PressDuringTheSwingReversesItFromWhereItIs) {
    rt.Frame(kDt);
    Tap(Key::Q);
    Frames(3);
    float midway = Opened(*doorL);
    Tap(Key::Q);
    EXPECT_LT(Opened(*doorL), midway);
    Frames(200);
    EXPECT_NEAR(Opened(*doorL), 0.0f, 0.05f);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
}

TEST_F(CabinTest, PartsPressedInOneFrameAllToggleWithASoundEach) {
    rt.Frame(kDt);
    // The keys go down before one shared frame, so the cabin sees four presses in the same step
    // and must start a separate sound for each.
    for (Key k : {Key::Q, Key::E, Key::Z, Key::C}) input.PressKey(k);
    rt.Frame(0.5);
    EXPECT_NEAR(Opened(*doorL), 70.0f, 0.01f);
    EXPECT_NEAR(Opened(*doorR), 70.0f, 0.01f);
    EXPECT_NEAR(Opened(*windowL), 40.0f, 0.01f);
    EXPECT_NEAR(Opened(*windowR), 40.0f, 0.01f);
    // Opposite signs open the two doors to opposite sides.
    EXPECT_GT(SignedAngle(Dir::Forward, doorL->localRotation() * Dir::Forward, Dir::Up), 0.0f);
    EXPECT_LT(SignedAngle(Dir::Forward, doorR->localRotation() * Dir::Forward, Dir::Up), 0.0f);
    EXPECT_EQ(source->OneShotsPlaying(), 4);
}

TEST_F(CabinTest, DoorSoundPlaysAtSevenTenthsOfTheSourceVolume) {
    rt.Frame(kDt);
    Tap(Key::Q);
    rt.Frame(kDt);  // a whole frame of the sound in the mix
    auto mix = audio.LastMix();
    ASSERT_FALSE(mix.empty());
    float mean = 0;
    // The clip holds a steady level, so the average over a fully covered mix is that level times
    // the playback volume. Dividing inside the loop makes the sum itself the mean.
    for (float v : mix) mean += v / float(mix.size());
    EXPECT_NEAR(mean, 0.7f * kQuietLevel, 1e-5f);
}

// Z is the key this window had in the fixture. With the field cleared, pressing it must neither
// turn the window nor start a sound.
TEST_F(CabinTest, KeyLeftUnsetNeverReacts) {
    cabin->keyLeftWindow = Key::None;
    rt.Frame(kDt);
    Tap(Key::Z, 0.5);
    EXPECT_NEAR(Opened(*windowL), 0.0f, 1e-4f);
    EXPECT_EQ(source->OneShotsPlaying(), 0);
}

// Easing runs in the order right door, left door, windows, and ends for that frame at the missing
// part. The key handling has run by then, so the right door still gets its new target and swings
// from its own start of 25 degrees.
TEST_F(CabinTest, UnsetPartStopsTheEasingAfterItButNotTheOthersStart) {
    doorR->SetLocalRotation(Euler(0, 25, 0));
    cabin->Door_Left = Ref<Transform>();
    rt.Frame(kDt);
    Tap(Key::E, 0.5);
    // The right door eases before the (missing) left door; the windows after it do not.
    EXPECT_NEAR(Opened(*doorR, Euler(0, 25, 0)), 70.0f, 0.01f);
    // Turns the window by hand. If its easing ran, the next frame would pull it back toward its
    // closed rotation, so staying at 10 shows that the step was not reached.
    windowL->SetLocalRotation(Euler(0, 10, 0));
    rt.Frame(kDt);
    EXPECT_NEAR(Opened(*windowL, Euler(0, 10, 0)), 0.0f, 1e-4f);
    EXPECT_TRUE(Log::CapturedContains("Door_Left"));
}

// TEST_F builds its fixture without arguments, so the variant without a source needs a class of
// its own.
class CabinWithoutSource : public CabinScene {
protected:
    CabinWithoutSource() : CabinScene(false) {}
};

// Shows the order within a frame: the press turns the target, then the sound is played, then the
// parts ease. The missing source ends the frame at the second step, and the next frame, with no
// new press, carries out the swing.
TEST_F(CabinWithoutSource, PressTogglesButTheFrameStopsAtTheSound) {
    rt.Frame(kDt);
    Tap(Key::Q, 0.5);
    EXPECT_NEAR(Opened(*doorL), 0.0f, 1e-4f);  // this frame's easing was skipped
    rt.Frame(0.5);
    EXPECT_NEAR(Opened(*doorL), 70.0f, 0.01f);  // the target had been turned
    EXPECT_TRUE(Log::CapturedContains("sound_Door"));
}
