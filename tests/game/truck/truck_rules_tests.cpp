/*
 * Tests the brake and lamp rules as plain functions, with no scene or physics. Each table row
 * gives the state before a frame and the readings of that frame, and names the expected result.
 * BrakeStep changes the state it is given and returns a command for the brake lamps, while
 * LampRule turns the wheel's rolling direction and the input into commands for both lamp pairs.
 * The rows sit close to the thresholds, so a moved limit or a changed comparison makes a named
 * case fail.
 */
#include <gtest/gtest.h>

#include "game/truck/truck_rules.h"

using namespace truck;

namespace {

// Brace 1800 divided by 1.8 gives a round 1000 for the rear, and the four values differ, so a
// result shows which one was used.
const BrakeTuning kTuning{/*brace*/ 1800, /*maxBrace*/ 5000, /*T*/ 300, /*M*/ 150};

// One frame of the brake rule. The state before matters because torques and both flags carry over
// from frame to frame.
struct BrakeCase {
    const char* name;
    BrakeState before;
    BrakeReading in;
    BrakeTorques torques;
    bool reversAfter;
    bool keyFreeAfter;
    LampSwitch lamps;
};

class BrakeStepTable : public ::testing::TestWithParam<BrakeCase> {};

// Half pedal gives 0.5 * 1800 = 900 in front and 900 / 1.8 = 500 behind. At 4.9 rpm the permission
// to reverse is granted but the frame still brakes, so it takes effect in the next one; at 5 rpm
// it is refused.
TEST_P(BrakeStepTable, TorquesPermissionAndLamps) {
    const BrakeCase& c = GetParam();
    // BrakeStep writes into its state, so it works on a copy and the table row stays as it is.
    BrakeState s = c.before;
    LampSwitch lamps = BrakeStep(s, c.in, kTuning);
    EXPECT_NEAR(s.torques.front, c.torques.front, 1e-3);
    EXPECT_NEAR(s.torques.rear, c.torques.rear, 1e-3);
    EXPECT_EQ(s.revers_Bool, c.reversAfter);
    // This flag is false from the press of the brake key until its release, and the release frame
    // already reports true.
    EXPECT_EQ(s.bracKeye_Bool, c.keyFreeAfter);
    EXPECT_EQ(lamps, c.lamps);
}

// The brake key puts maxBrace on front and rear alike, without the 1.8 split of the pedal.
constexpr BrakeTorques kKeyTorques{5000, 5000};
// before: {torques, revers_Bool, bracKeye_Bool}; in: {v, rpmFL, rpmBR2, lampLit, keyDown, keyUp}
const BrakeCase kBrakeCases[] = {
    {"PedalFullWhileRollingForward", {{}, false, true}, {-1, 50, 50, true}, {1800, 1000}, false, true, LampSwitch::Keep},
    {"PedalHalfRearGetsOneOver1_8", {{}, false, true}, {-0.5f, 50, 50, true}, {900, 500}, false, true, LampSwitch::Keep},
    {"PedalIgnoredWithReversePermission", {{}, true, true}, {-1, -10, -10}, {0, 0}, true, true, LampSwitch::Keep},
    {"PermissionGrantedBelow5RpmBrakesThisFrame", {{}, false, true}, {-1, 4.9f, 4.9f, true}, {1800, 1000}, true, true,
     LampSwitch::Keep},
    {"PermissionRefusedAt5Rpm", {{}, false, true}, {-1, 5, 5, true}, {1800, 1000}, false, true, LampSwitch::Keep},
    {"HoldingBrakeAtRest", {{}, false, true}, {0, 0, 0}, {0, 300}, true, true, LampSwitch::Keep},
    {"HoldingBrakeRollingBackward", {{}, false, true}, {0, -3, -3}, {0, 300}, true, true, LampSwitch::Keep},
    {"RollsFreeAt0_5Rpm", {{}, false, true}, {0, 0.5f, 0.5f}, {0, 0}, true, true, LampSwitch::Keep},
    {"RollsFreeAt6Rpm", {{}, false, true}, {0, 6, 6}, {0, 0}, false, true, LampSwitch::Keep},
    {"CoastingBrakeAbove6Rpm", {{}, false, true}, {0, 6.1f, 6.1f}, {0, 150}, false, true, LampSwitch::Keep},
    {"LitBrakeLampsStopHoldingBrake", {{}, false, true}, {0, 0, 0, true}, {0, 0}, true, true, LampSwitch::Keep},
    {"LitBrakeLampsStopCoastingBrake", {{}, false, true}, {0, 30, 30, true}, {0, 0}, false, true, LampSwitch::Keep},
    {"ForwardInputReleasesBrakesAndPermission", {{900, 500}, true, true}, {0.5f, -8, -8}, {0, 0}, false, true,
     LampSwitch::Keep},
    {"BrakeKeyDown", {{}, false, true}, {0.7f, 40, 40, false, true}, kKeyTorques, false, false, LampSwitch::On},
    {"BrakeKeyHeldKeepsTorques", {kKeyTorques, false, false}, {0, 40, 40, true}, kKeyTorques, false, false,
     LampSwitch::Keep},
    {"PedalOverridesHeldBrakeKey", {kKeyTorques, false, false}, {-1, 40, 40, true}, {1800, 1000}, false, false,
     LampSwitch::Keep},
    {"BrakeKeyUpFreesRearOnly", {kKeyTorques, false, false}, {0, 20, 20, true, false, true}, {5000, 0}, false, true,
     LampSwitch::Off},
    {"FrameAfterKeyUpFreesFront", {{5000, 0}, false, true}, {0, 0, 0}, {0, 300}, true, true, LampSwitch::Keep},
};

INSTANTIATE_TEST_SUITE_P(Brakes, BrakeStepTable, ::testing::ValuesIn(kBrakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lamp rule depends on the front left wheel's rpm and the input v, where a negative v asks for
// backward.
struct LampCase {
    const char* name;
    float rpmFL;
    float v;
    LampSwitches lamps;
};

class LampRuleTable : public ::testing::TestWithParam<LampCase> {};

// The rpm is first reduced to a rolling direction, and the rule combines that with the input. At
// -0.9 rpm the reversing lamps stay off and at -1 they come on; with backward input that same step
// also turns the brake lamps off.
TEST_P(LampRuleTable, ReversingAndBrakeLamps) {
    const LampCase& c = GetParam();
    EXPECT_EQ(LampRule(CheckRevers(c.rpmFL), c.v), c.lamps);
}

// Keep leaves a lamp as it was, which is how brake lamps stay lit after the input is released.
constexpr LampSwitch On = LampSwitch::On, Off = LampSwitch::Off, Keep = LampSwitch::Keep;
// LampSwitches: {reversing lamps, brake lamps}
const LampCase kLampCases[] = {
    {"AtRestReversingOff", 0, 0, {Off, Keep}},
    {"MinusPoint9RpmLeavesReversingOff", -0.9f, -1, {Off, Keep}},
    {"MinusOneRpmReversingOnBrakeOff", -1, -1, {On, Off}},
    {"RollingBackNoInputReversingOn", -4, 0, {On, Keep}},
    {"ForwardInputWhileRollingBackKeepsBoth", -3, 0.5f, {Keep, Keep}},
    {"BackwardInputRollingForwardBrakeLamps", 12, -0.3f, {Off, On}},
    {"PointNineRpmForwardKeepsBrakeLamps", 0.9f, -1, {Off, Keep}},
    {"ReleasedInputKeepsBrakeLamps", 12, 0, {Off, Keep}},
    {"ForwardInputKeepsBrakeLamps", 30, 1, {Off, Keep}},
};

INSTANTIATE_TEST_SUITE_P(Lamps, LampRuleTable, ::testing::ValuesIn(kLampCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
