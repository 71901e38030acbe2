/*
 * Checks the truck's lights and its wheel lift against exact frames, since blinking, stepping and
 * sounds all depend on timing. The light tests use Press and Release, which run a frame
 * themselves, while the lift tests mostly set keys on the input and run frames by hand to check
 * each step. Sounds are part of the expected result, both as loops and as one-shots. The last test
 * looks at the lamp glass on truck and coupled trailer.
 */
#include <gtest/gtest.h>

#include "tests/game/truck/truck_scene.h"

using eng::Key;

namespace {

// The control pictures show state by colour: kOn while the lights are lit, kOff otherwise.
const eng::Color kOn{0.28235295f, 1, 0.29803923f, 0.9607843f};
const eng::Color kOff{1, 1, 1, 0.9607843f};

class TruckLights : public ::testing::Test {
protected:
    void SetUp() override {
        s.AddTruck();
        s.Simulate(0.5);
    }
    bool Headlights() const { return s.Lamp("Lamps/HeadL").enabled() && s.Lamp("Lamps/HeadR").enabled(); }
    // Counts the lit lamps, so a test can tell all lit, none lit and a partial state apart.
    int SignalsLit() const {
        int n = 0;
        for (auto& lamp : s.truck().trunSignal) n += lamp->enabled();
        return n;
    }
    TruckScene s;
};

TEST_F(TruckLights, GlassStartsDark) { EXPECT_FALSE(s.truck().matLight->IsKeywordEnabled("_EMISSION")); }

// Each press toggles lamps, picture, glass and sound together, and holding or releasing the key
// changes nothing.
TEST_F(TruckLights, HeadlightKeyTwice) {
    auto* lightIm = s.truck().lightIm.Get();
    auto& sound = *s.truck().headlightsSound;
    s.Press(Key::L);
    EXPECT_TRUE(Headlights());
    EXPECT_EQ(lightIm->color, kOn);
    EXPECT_TRUE(s.truck().matLight->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(sound.isPlaying());
    s.Release(Key::L);
    // The first press left the sound playing, so it is stopped to prove that switching off starts
    // it again.
    sound.Stop();
    s.Simulate(0.2);
    EXPECT_TRUE(Headlights());  // a held or released key does not toggle
    s.Press(Key::L);
    EXPECT_FALSE(s.Lamp("Lamps/HeadL").enabled());
    EXPECT_FALSE(s.Lamp("Lamps/HeadR").enabled());
    EXPECT_EQ(lightIm->color, kOff);
    EXPECT_FALSE(s.truck().matLight->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(sound.isPlaying());
}

// The signals begin dark and change every 0.3 s. Samples just before and at 0.30, 0.60 and 0.90 s
// pin each change closely.
TEST_F(TruckLights, TurnSignalsBlinkAndStopAtOnce) {
    auto* picture = s.truck().turnSignalIm.Get();
    s.Press(Key::K);
    const double t0 = s.rt.time().time;
    EXPECT_TRUE(s.truck().trunSignalSound->isPlaying());
    struct Sample {
        double at;
        bool lit;
    };
    const Sample samples[] = {{0.0, false}, {0.28, false}, {0.30, true}, {0.58, true},
                              {0.60, false}, {0.88, false}, {0.90, true}};
    // Each sample carries on from the time of the one before, so the times must rise. The tiny
    // slack keeps rounding from adding a frame.
    for (const Sample& smp : samples) {
        while (s.rt.time().time - t0 < smp.at - 1e-9) s.Frame();
        EXPECT_EQ(SignalsLit(), smp.lit ? 4 : 0) << "at " << smp.at;
        EXPECT_EQ(picture->color, smp.lit ? kOn : kOff) << "at " << smp.at;
    }
    s.Release(Key::K);
    s.Press(Key::K);  // switched off while lit: everything off in this frame
    EXPECT_EQ(SignalsLit(), 0);
    EXPECT_EQ(picture->color, kOff);
    EXPECT_FALSE(s.truck().trunSignalSound->isPlaying());
    // One second covers several blink periods, so a sequence left running would light the lamps
    // again.
    s.Simulate(1);
    EXPECT_EQ(SignalsLit(), 0);
    EXPECT_EQ(s.truck().RunningSequences("TrunSignalIE"), 0);
}

// Expected state after one frame: the height of the wheel collider centres, the stored lift value
// maxminWheelUp, and whether the lift sound plays.
struct LiftFrame {
    float centre;
    float value;
    bool running;
};

// Bounds of -0.1 and 0.1 with speed 1 and frames of 0.03 s make each step 0.03, so three steps fit
// and the fourth crosses the bound.
class WheelLift : public ::testing::Test {
protected:
    void SetUp() override {
        s.AddTruck();
        s.Simulate(0.3);
        ZelkTruckController& t = s.truck();
        t.minWheelUp = -0.1f;
        t.maxWheelUp = 0.1f;
        t.maxminWheelUp = 0;
        t.speedWheelUp = 1;
        // With all centres at zero, the expected centre height is simply the sum of the steps
        // taken.
        for (auto* w : {t.wheelColFL.Get(), t.wheelColFR.Get(), t.wheelColBL1.Get(), t.wheelColBL2.Get(),
                        t.wheelColBR1.Get(), t.wheelColBR2.Get()})
            w->center = {0, 0, 0};
    }
    // Samples one front and two rear wheels, which must all have moved by the same amount.
    void Expect(const LiftFrame& f, int frame) {
        ZelkTruckController& t = s.truck();
        for (auto* w : {t.wheelColFL.Get(), t.wheelColBL2.Get(), t.wheelColBR2.Get()})
            EXPECT_NEAR(w->center.y, f.centre, 1e-5) << "frame " << frame;
        EXPECT_NEAR(t.maxminWheelUp, f.value, 1e-5) << "frame " << frame;
        EXPECT_EQ(t.wheelUpSound->isPlaying(), f.running) << "frame " << frame;
    }
    TruckScene s{nullptr, false, 0.03};  // frames of 0.03 s
};

// The fourth step takes the centres from -0.09 to -0.12, but the stored value is clamped to -0.1.
// The fifth frame finds the value at the bound, so the wheels stay put and the sound stops.
TEST_F(WheelLift, StepsToTheBoundThenStopsTheSound) {
    const LiftFrame frames[] = {
        {-0.03f, -0.03f, true}, {-0.06f, -0.06f, true}, {-0.09f, -0.09f, true},
        {-0.12f, -0.1f, true},  {-0.12f, -0.1f, false}, {-0.12f, -0.1f, false},
    };
    // Sets the key without running a frame, so the loop sees the very first step. Release below
    // runs the seventh frame.
    s.input.PressKey(Key::R);
    for (int i = 0; i < 6; ++i) {
        s.Frame();
        Expect(frames[i], i + 1);
    }
    EXPECT_EQ(s.truck().wheelUpSound->clip.get(), s.truck().clip1.get());
    EXPECT_EQ(s.truck().wheelUpSound->OneShotsPlaying(), 0);
    s.Release(Key::R);
    EXPECT_EQ(s.truck().wheelUpSound->OneShotsPlaying(), 1);  // the stop sound
    Expect({-0.12f, -0.1f, false}, 7);
}

// The lift value starts at the bound while the centres are still zero, so any step would show in
// the centres. Releasing the key still plays the stop sound.
TEST_F(WheelLift, AtTheBoundAPressOnlyClicks) {
    s.truck().maxminWheelUp = -0.1f;
    s.Press(Key::R);
    Expect({0, -0.1f, false}, 1);  // clip1 started and stopped in the same frame
    s.Release(Key::R);
    EXPECT_EQ(s.truck().wheelUpSound->OneShotsPlaying(), 1);
}

// F raises the centres to 0.03, R brings them back to 0, and with both held they go on to -0.03.
// Lifting the wheels therefore means a falling value.
TEST_F(WheelLift, SwitchingKeysMovesAtOnceAndUpWins) {
    s.input.PressKey(Key::F);
    s.Frame();
    Expect({0.03f, 0.03f, true}, 1);
    // Both key changes happen before the next frame, so that frame sees the switch without a gap
    // between keys.
    s.input.ReleaseKey(Key::F);
    s.input.PressKey(Key::R);
    s.Frame();
    Expect({0.0f, 0.0f, true}, 2);
    s.input.PressKey(Key::F);  // both held: the up key takes precedence
    s.Frame();
    Expect({-0.03f, -0.03f, true}, 3);
}

}  // namespace

namespace {

// Reads the glow from the lamp's own renderer, so one lamp's glass can be told from another's.
bool Glows(TruckScene& s, const std::string& lamp) {
    return s.Child(lamp).GetComponent<eng::MeshRenderer>()->material()->IsKeywordEnabled("_EMISSION");
}

TEST(LampGlassGlow, FollowsItsLampAlone) {
    TruckScene s;
    s.AddTruck();
    s.AddTrailer({0, 1.4f, -1.9f});
    s.Simulate(0.5);
    // The trailer's lamps follow the truck once it is coupled, so this must come before the brake
    // key.
    s.Press(eng::Key::C);
    EXPECT_FALSE(Glows(s, "Lamps/BrakeL"));
    s.Press(eng::Key::Space);
    const char* lit[] = {"Lamps/BrakeL", "Lamps/BrakeR", "Trailer:Lamps/BrakeL", "Trailer:Lamps/BrakeR"};
    for (const char* lamp : lit) EXPECT_TRUE(Glows(s, lamp)) << lamp;
    EXPECT_FALSE(Glows(s, "Lamps/ReverseL"));  // a lamp that is off stays dark
    s.Release(eng::Key::Space);
    for (const char* lamp : lit) EXPECT_FALSE(Glows(s, lamp)) << lamp;
}

}  // namespace
