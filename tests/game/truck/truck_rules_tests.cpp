#include <gtest/gtest.h>

#include "game/truck/truck_rules.h"

using namespace truck;

namespace {

const BrakeTuning kTuning{/*brace*/ 1800, /*maxBrace*/ 5000, /*T*/ 300, /*M*/ 150};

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

TEST_P(BrakeStepTable, TorquesPermissionAndLamps) {
    const BrakeCase& c = GetParam();
    BrakeState s = c.before;
    LampSwitch lamps = BrakeStep(s, c.in, kTuning);
    EXPECT_NEAR(s.torques.front, c.torques.front, 1e-3);
    EXPECT_NEAR(s.torques.rear, c.torques.rear, 1e-3);
    EXPECT_EQ(s.revers_Bool, c.reversAfter);
    EXPECT_EQ(s.bracKeye_Bool, c.keyFreeAfter);
    EXPECT_EQ(lamps, c.lamps);
}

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

struct LampCase {
    const char* name;
    float rpmFL;
    float v;
    LampSwitches lamps;
};

class LampRuleTable : public ::testing::TestWithParam<LampCase> {};

TEST_P(LampRuleTable, ReversingAndBrakeLamps) {
    const LampCase& c = GetParam();
    EXPECT_EQ(LampRule(CheckRevers(c.rpmFL), c.v), c.lamps);
}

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

struct PitchCase {
    float rpmFL, rpmBR1, target;
};

TEST(EnginePitch, TargetByWheelSpeed) {
    const EngineSpeeds e;
    const PitchCase cases[] = {
        {0, 0, 1.0644f},           // idle
        {-40, -43.333f, 1.2072f},  // engine at 2000, rolling backward counts the same
        {200, 216.67f, 1.7786f},   // engine at 6000
        {5000, 5000, 1.7786f},     // engine speed held at its maximum
    };
    for (const PitchCase& c : cases)
        EXPECT_NEAR(TargetPitch(EngineRpm(c.rpmFL, c.rpmBR1, e), e), c.target, 1e-3) << c.rpmFL << "," << c.rpmBR1;
}

TEST(EnginePitch, TargetStaysWithinOneAndTwo) {
    EngineSpeeds wide;
    wide.minEngineRPM = 100;
    wide.maxEngineRPM = 100000;
    for (float engineRpm : {-5000.0f, 0.0f, 54.0f, 90000.0f, 200000.0f}) {
        float t = TargetPitch(engineRpm, wide);
        EXPECT_GE(t, 1.0f) << engineRpm;
        EXPECT_LE(t, 2.0f) << engineRpm;
    }
    EXPECT_FLOAT_EQ(TargetPitch(-5000, wide), 1.0f);
    EXPECT_FLOAT_EQ(TargetPitch(200000, wide), 2.0f);
}

TEST(EnginePitch, LongFrameLandsOnTarget) {
    EXPECT_FLOAT_EQ(NextPitch(1.0f, 1.5f, 0.3f), 1.5f);
    EXPECT_NEAR(NextPitch(1.0f, 1.5f, 0.02f), 1.05f, 1e-6);
}

TEST(SpeedDisplay, KilometresPerHourTruncated) {
    const std::pair<eng::Vec3, const char*> cases[] = {
        {{0, 0, 12.9f}, "46"},
        {{0, 0, 0.2f}, "0"},
        {{0, 0, -12.9f}, "46"},
        {{3, 0, -4}, "18"},
        {{0, -10, 0}, "36"},
        {{0, 0, 0}, "0"},
    };
    for (auto& [v, text] : cases) EXPECT_EQ(SpeedText(v), text) << v.x << "," << v.y << "," << v.z;
}

TEST(TopSpeed, CapsEveryDirectionIncludingFalling) {
    const std::pair<eng::Vec3, eng::Vec3> cases[] = {
        {{0, -30, 0}, {0, -20, 0}},   // falling
        {{30, 0, 40}, {12, 0, 16}},   // driving fast
        {{12, 0, 16}, {12, 0, 16}},   // exactly at the cap
        {{0, -5, 19}, {0, -5, 19}},   // below
    };
    for (auto& [in, out] : cases) {
        eng::Vec3 got = CapSpeed(in, 20);
        EXPECT_NEAR(got.x, out.x, 1e-4);
        EXPECT_NEAR(got.y, out.y, 1e-4);
        EXPECT_NEAR(got.z, out.z, 1e-4);
    }
}

}  // namespace
