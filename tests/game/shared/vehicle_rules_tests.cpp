/*
 * Checks the engine sound's pitch, the speed readout and the top-speed cap as plain functions,
 * with no runtime or scene. Wheel speeds give an engine speed, that gives a target pitch, and
 * NextPitch moves the current pitch towards it frame by frame.
 */
#include <gtest/gtest.h>

#include "game/shared/vehicle_rules.h"

using namespace shared;

namespace {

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
    // The widened limits let through speeds that would push the pitch below 1 or above 2, so the
    // final clamp is what gets tested.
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
    // 0.02 s covers 0.05 of the 0.5 gap; at that pace 0.3 s would overshoot, so the step stops at
    // the target.
    EXPECT_NEAR(NextPitch(1.0f, 1.5f, 0.02f), 1.05f, 1e-6);
}

// The length of the whole vector counts: (3, 0, -4) is 5 m/s, or 18 km/h. 12.9 m/s is 46.44 km/h
// and shows 46.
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

// The vector is scaled as a whole, keeping its direction: (30, 0, 40) has length 50, and 20/50 of
// it is (12, 0, 16).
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
