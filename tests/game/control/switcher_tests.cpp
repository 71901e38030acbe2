// The machine switcher: the first machine, the timeline of a switch, the lock-out,
// the active machine's own button, the frozen truck body, the menu and info keys.

#include <string>

#include "tests/game/control/switch_fixture.h"

using namespace eng;
using namespace controltest;

namespace {

// --- The first press: only the chosen machine starts, with no stop sound ---

struct FirstCase {
    std::string machine;
};
class FirstPress : public SwitchScene, public ::testing::WithParamInterface<FirstCase> {};

// Times count from the press in frames of 0.02 s: the start sound must begin after 0.08 s and by
// 0.12 s, the engine loop after 0.72 s and by 0.76 s.
TEST_P(FirstPress, StartsTheChosenMachineWithNoStopSound) {
    bool craneChosen = GetParam().machine == "crane";
    // One frame runs first, so that the press reaches a scene already in motion and t0 is a frame
    // time.
    rt.Frame(kDt);
    double t0 = Now();
    if (craneChosen) {
        sw->OnClick_Crane_Compact();
    } else {
        sw->OnClick_Truck();
    }
    AudioSource& chosen = craneChosen ? *craneMotor : *truckMotor;
    AudioSource& other = craneChosen ? *truckMotor : *craneMotor;
    // No frame has run since the click, so the machine must be switched on inside the click call
    // itself.
    EXPECT_TRUE(craneChosen ? CraneOn() : TruckOn());  // at once, no stop phase
    EXPECT_TRUE(craneChosen ? TruckOff() : CraneOff());
    EXPECT_EQ(chosen.OneShotsPlaying(), 0);
    RunTo(t0, 0.08);
    EXPECT_EQ(chosen.OneShotsPlaying(), 0);
    RunTo(t0, 0.12);
    EXPECT_EQ(chosen.OneShotsPlaying(), 1);  // the start sound
    EXPECT_FALSE(chosen.isPlaying());
    RunTo(t0, 0.72);
    EXPECT_FALSE(EngineRunning(chosen, loopClip));
    RunTo(t0, 0.76);
    EXPECT_TRUE(EngineRunning(chosen, loopClip));
    // A stop clip lasts 1 s, so one played at the press would still be counted here at 0.76 s.
    EXPECT_EQ(other.OneShotsPlaying(), 0);
    EXPECT_FALSE(other.isPlaying());
}

// The machine name becomes the test's suffix, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Switcher, FirstPress, ::testing::Values(FirstCase{"crane"}, FirstCase{"truck"}),
                         [](const auto& info) { return info.param.machine; });

// --- A switch from the truck to the crane, moment by moment ---

class TruckToCrane : public SwitchScene {
protected:
    /// Truck running, buttons free again; then the crane button. Returns the press time.
    double SwitchToCrane() {
        rt.Frame(kDt);
        sw->OnClick_Truck();
        // By 2.4 s the lock-out of about 2.3 s is over, so the crane press is accepted. The
        // truck's start sound, begun near 0.1 s and 1 s long, has also ended, which leaves the
        // stop sound as the one one-shot on its motor.
        RunTo(Now(), 2.4);
        double t0 = Now();
        sw->OnClick_Crane_Compact();
        return t0;
    }
};

enum class Moment { MachinesSwapped, CraneStartSound, CraneEngineLoop, ButtonsFree };
struct MomentCase {
    Moment what;
    double seconds;  // after the press
    const char* name;
};

class SwitchMoments : public TruckToCrane, public ::testing::WithParamInterface<MomentCase> {
protected:
    // Reads the state at the current frame and keeps no history. A swap needs both halves in the
    // same frame: truck off and crane on.
    bool Happened(Moment m) {
        switch (m) {
        case Moment::MachinesSwapped: return TruckOff() && CraneOn();
        // An exact count works because the crane has made no sound before this switch.
        case Moment::CraneStartSound: return craneMotor->OneShotsPlaying() == 1;
        case Moment::CraneEngineLoop: return EngineRunning(*craneMotor, loopClip);
        case Moment::ButtonsFree: return sw->AcceptsClicks();
        }
        return false;
    }
};

// Checks each moment from both sides, 0.03 s before and after. For 1.508 s the first RunTo stops
// at the 1.48 s frame, where it must not have happened, and the second at 1.54 s, where it must
// have.
TEST_P(SwitchMoments, HappensAtItsTimeAndNotBefore) {
    const MomentCase& c = GetParam();
    double t0 = SwitchToCrane();
    // The truck stops with its stop sound in the press frame; its controls stay on for now.
    EXPECT_FALSE(truckMotor->isPlaying());
    EXPECT_EQ(truckMotor->OneShotsPlaying(), 1);
    EXPECT_TRUE(TruckOn());
    RunTo(t0, c.seconds - 0.03);
    EXPECT_FALSE(Happened(c.what)) << "too early";
    RunTo(t0, c.seconds + 0.03);
    EXPECT_TRUE(Happened(c.what)) << "not by " << c.seconds + 0.03 << " s";
}

// The crane's start sound and loop come 0.1 s and 0.74 s after the swap, matching the gaps
// FirstPress finds after a first press. The buttons come free at 2.3 s counted from the press, so
// changing the stop phase moves the first three times but not necessarily the last.
INSTANTIATE_TEST_SUITE_P(Switcher, SwitchMoments,
                         ::testing::Values(MomentCase{Moment::MachinesSwapped, 1.508, "MachinesSwapped"},
                                           MomentCase{Moment::CraneStartSound, 1.608, "CraneStartSound"},
                                           MomentCase{Moment::CraneEngineLoop, 2.248, "CraneEngineLoop"},
                                           MomentCase{Moment::ButtonsFree, 2.3, "ButtonsFree"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(TruckToCrane, BothCanvasesNeverShowTogetherAndTheTruckIsFrozenWhileTheCraneWorks) {
    double t0 = SwitchToCrane();
    // Every frame is checked, since an overlap might last just one. Three seconds cover the swap,
    // the engine start and the end of the lock-out.
    while (Now() < t0 + 3.0) {
        rt.Frame(kDt);
        EXPECT_FALSE(canvasCrane->enabled() && canvasTruck->enabled()) << Now() - t0;
    }
    EXPECT_TRUE(CraneOn());
    EXPECT_EQ(truckBody->constraints, int(RigidbodyConstraints::FreezeAll));
    EXPECT_FALSE(truck->enabled());
    EXPECT_FALSE(truckMotor->isPlaying());
}

TEST_F(TruckToCrane, SwitchBackToTheTruckStopsTheCraneFirst) {
    double t0 = SwitchToCrane();
    RunTo(t0, 2.4);
    double t1 = Now();
    // The crane's start sound began about 1.6 s after its press and lasts 1 s, so it is still
    // sounding at 2.4 s. The stop sound is therefore measured as one more than what is already
    // ringing.
    int ringing = craneMotor->OneShotsPlaying();
    sw->OnClick_Truck();
    EXPECT_FALSE(craneMotor->isPlaying());
    EXPECT_EQ(craneMotor->OneShotsPlaying(), ringing + 1);  // the stop sound
    // 1.48 s and 1.54 s enclose the same swap time of about 1.508 s as in the other direction.
    RunTo(t1, 1.48);
    EXPECT_TRUE(CraneOn());
    RunTo(t1, 1.54);
    EXPECT_TRUE(CraneOff());
    EXPECT_TRUE(TruckOn());
    RunTo(t1, 2.3);
    EXPECT_TRUE(EngineRunning(*truckMotor, loopClip));
}

using SwitcherTest = SwitchScene;

TEST_F(SwitcherTest, PressWithinTheLockOutIsIgnored) {
    rt.Frame(kDt);
    double t0 = Now();
    sw->OnClick_Truck();
    RunTo(t0, 1.0);
    sw->OnClick_Crane_Compact();
    EXPECT_EQ(sw->RunningSequences("Crane_Compact"), 0);
    // The start sound runs from about 0.1 s to 1.1 s, so it still counts at 1.0 s; a stop sound
    // from the ignored press would make it two.
    EXPECT_EQ(truckMotor->OneShotsPlaying(), 1);  // only the start sound
    RunTo(t0, 2.28);
    EXPECT_FALSE(sw->AcceptsClicks());
    // Had the press at 1.0 s restarted the lock-out, the buttons would stay locked until about 3.3
    // s.
    RunTo(t0, 2.32);
    EXPECT_TRUE(sw->AcceptsClicks());  // the ignored press did not extend the lock-out
    // Long enough for a full switch begun at 1.0 s to have finished, so a delayed one would show
    // up too.
    RunTo(t0, 5.0);
    EXPECT_TRUE(CraneOff());
    EXPECT_TRUE(TruckOn());
}

TEST_F(SwitcherTest, ActiveMachinesButtonStartsNothingButLocks) {
    rt.Frame(kDt);
    sw->OnClick_Truck();
    RunTo(Now(), 2.4);
    double t0 = Now();
    sw->OnClick_Truck();
    // Sequences are looked up by text, so renaming one in the switcher means changing this list by
    // hand; the compiler will not notice.
    for (const char* name : {"Truck", "Stop_Truck", "Start_Truck", "Crane_Compact", "StopCrane_Compac"})
        EXPECT_EQ(sw->RunningSequences(name), 0) << name;
    EXPECT_FALSE(sw->AcceptsClicks());
    EXPECT_TRUE(EngineRunning(*truckMotor, loopClip));
    sw->OnClick_Crane_Compact();  // locked
    RunTo(t0, 2.28);
    EXPECT_TRUE(TruckOn());
    EXPECT_TRUE(CraneOff());
    // The lock-out counts from the second truck press at t0, although that press started no
    // sequence.
    RunTo(t0, 2.32);
    EXPECT_TRUE(sw->AcceptsClicks());
}

TEST_F(SwitcherTest, InfoKeyShowsThePicturesInPlaceOfTheSelectionWindow) {
    rt.Frame(kDt);
    input.PressKey(Key::I);
    rt.Frame(kDt);
    EXPECT_TRUE(menuCanvas->enabled());
    EXPECT_TRUE(infoCrane->enabled() && infoTruck->enabled());
    EXPECT_FALSE(window->enabled() || craneButton->enabled() || truckButton->enabled());
    Frames(5);
    EXPECT_TRUE(infoCrane->enabled());

    input.PressKey(Key::Escape);  // menu key held through the release of the info key
    rt.Frame(kDt);
    input.ReleaseKey(Key::I);
    rt.Frame(kDt);
    // Escape is still down, yet the canvas is hidden: releasing the info key closes it whatever
    // the menu key is doing.
    EXPECT_FALSE(menuCanvas->enabled());
    EXPECT_FALSE(infoCrane->enabled() || infoTruck->enabled());
    EXPECT_TRUE(window->enabled() && craneButton->enabled() && truckButton->enabled());
    // The window is hidden by disabling its picture; its object stays active throughout.
    EXPECT_TRUE(window->gameObject().activeSelf());
}

TEST_F(SwitcherTest, MenuKeyShowsTheMenuCanvasWhileHeld) {
    rt.Frame(kDt);
    input.PressKey(Key::Escape);
    rt.Frame(kDt);
    EXPECT_TRUE(menuCanvas->enabled());
    Frames(3);
    EXPECT_TRUE(menuCanvas->enabled());
    input.ReleaseKey(Key::Escape);
    rt.Frame(kDt);
    EXPECT_FALSE(menuCanvas->enabled());
    EXPECT_TRUE(window->enabled());  // the selection window is not the menu key's
}

TEST_F(SwitcherTest, KeysLeftUnsetNeverReact) {
    // The keys are cleared before the first frame, so the switcher never runs a frame with the
    // fixture's bindings.
    sw->onMenu = Key::None;
    sw->infoKey = Key::None;
    rt.Frame(kDt);
    Tap(Key::Escape);
    Tap(Key::I);
    // Tap releases the key after its frame, so one more frame is needed for the release of the
    // info key to be read.
    rt.Frame(kDt);
    EXPECT_FALSE(menuCanvas->enabled());
    EXPECT_TRUE(window->enabled());
    EXPECT_FALSE(infoCrane->enabled());
}

TEST_F(SwitcherTest, ButtonsReachTheOperationsByName) {
    rt.Frame(kDt);
    // The lookup is by text, so renaming the click operation breaks this at run time, not at
    // compile time. The call then acts at once, like a direct first press.
    Operation take = FindOperation(*sw, "OnClick_Crane_Compact");
    ASSERT_TRUE(take);
    take();
    EXPECT_TRUE(CraneOn());
    EXPECT_TRUE(FindOperation(*sw, "OnClick_Truck"));
}
