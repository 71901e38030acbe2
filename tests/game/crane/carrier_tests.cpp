// The carrier: six wheels driven and braked, steering of the three axles, brakes,
// the crane's hold on the driving input, and the engine pitch.
#include <gtest/gtest.h>

#include "tests/game/crane/crane_rig.h"

using namespace crane_test;

namespace {

// The order is left then right, front to back. Tests index by it: 0, 1, 3 and 4 are the first two
// axles, 2 and 5 the third.
std::vector<eng::WheelCollider*> Wheels(CraneRig& rig) {
    ZelkCompactCar& c = *rig.car;
    return {c.wColL1.Get(), c.wColL2.Get(), c.wColL3.Get(), c.wColR1.Get(), c.wColR2.Get(), c.wColR3.Get()};
}

struct SteerCase {
    const char* name;
    float h;
    float front, back;
};

class CarrierSteering : public ::testing::TestWithParam<SteerCase> {};

// Steering is the input times 30 in front and times -10 at the back: -0.5 gives -15 and 5. One
// step is enough, so the angle is applied without smoothing.
TEST_P(CarrierSteering, FirstTwoAxlesSteerTheThirdCounterSteers) {
    const SteerCase& c = GetParam();
    CraneRig rig(true);
    rig.Run(0.5);
    rig.input.SetVirtualAxis("Horizontal", c.h);
    rig.Step();
    auto w = Wheels(rig);
    for (int i : {0, 1, 3, 4}) EXPECT_FLOAT_EQ(w[size_t(i)]->steerAngle, c.front) << i;
    for (int i : {2, 5}) EXPECT_FLOAT_EQ(w[size_t(i)]->steerAngle, c.back) << i;
}

INSTANTIATE_TEST_SUITE_P(Crane, CarrierSteering,
                         ::testing::Values(SteerCase{"full_right", 1, 30, -10}, SteerCase{"half_left", -0.5f, -15, 5},
                                           SteerCase{"straight", 0, 0, 0}),
                         CaseName());

TEST(Carrier, DrivesForwardOnAllSixWheelsAndHoldsAtRest) {
    CraneRig rig(true);
    rig.Run(1.0);
    for (auto* w : Wheels(rig)) EXPECT_FLOAT_EQ(w->brakeTorque, 3000) << "holding brake at rest";
    const float z0 = rig.root->transform().position().z;
    rig.input.SetVirtualAxis("Vertical", 1);
    rig.Run(2.0);
    for (auto* w : Wheels(rig)) {
        // Each wheel gets the full 3000; the torque is not shared out among the six. The holding
        // brake has to be gone completely while driving.
        EXPECT_FLOAT_EQ(w->motorTorque, 3000);
        EXPECT_FLOAT_EQ(w->brakeTorque, 0);
    }
    EXPECT_GT(rig.car->wColL1->rpm(), 20);
    EXPECT_GT(rig.root->transform().position().z - z0, 2.0f);
    // The display is speed in km/h cut to a whole number, not rounded: 2.6 m/s is 9.36 and reads
    // "9".
    EXPECT_EQ(rig.car->speedCraneText->text, std::to_string(int(eng::Length(rig.body->velocity()) * 3.6f)));
    // The wide tolerance allows for suspension travel, which moves the visible wheel away from the
    // fixed position of its collider object.
    EXPECT_NEAR(eng::Distance(rig.car->wTransL1->position(), rig.car->wColL1->gameObject().transform().position()),
                0.2f, 0.35f);  // the visible wheel follows its physics wheel
}

TEST(Carrier, BackwardInputBrakesThenReverses) {
    CraneRig rig(true);
    rig.Run(0.5);
    rig.input.SetVirtualAxis("Vertical", 1);
    // The carrier must be rolling forward first, since backward input brakes only then. From rest
    // the same input would drive it backward.
    rig.Run(2.5);
    rig.input.SetVirtualAxis("Vertical", -0.5f);
    rig.Step();
    rig.Step();
    auto w = Wheels(rig);
    for (int i : {0, 1, 3, 4}) EXPECT_FLOAT_EQ(w[size_t(i)]->brakeTorque, 3000) << i;  // 6000 x 0.5
    // The third axle brakes more weakly by a factor of 1.8, so here it gets about 1667 against
    // 3000 on the others.
    for (int i : {2, 5}) EXPECT_FLOAT_EQ(w[size_t(i)]->brakeTorque, 3000 / 1.8f) << i;
    // Six seconds are enough to stop and start rolling back. After that the same input drives, and
    // the brakes must be fully off.
    rig.Run(6);
    EXPECT_LT(rig.car->wColL1->rpm(), 0);
    for (auto* wc : w) EXPECT_FLOAT_EQ(wc->brakeTorque, 0);
}

TEST(Carrier, BrakeKeyHoldsAllSixAndFreesThemAtOnce) {
    CraneRig rig(true);
    rig.Run(0.5);
    rig.input.SetVirtualAxis("Vertical", 1);
    rig.Run(1);
    rig.Hold({eng::Key::Space});
    rig.Step();
    // The throttle is still held, so the key's 20000 applies regardless of driving input. On
    // release the torque drops straight to 0 instead of the 3000 used at rest.
    for (auto* w : Wheels(rig)) EXPECT_FLOAT_EQ(w->brakeTorque, 20000);
    EXPECT_TRUE(rig.car->brakeLightL->enabled());
    EXPECT_EQ(rig.car->brakeIm->color, shared::kBrakeHeld);
    rig.Release({eng::Key::Space});
    rig.Step();
    for (auto* w : Wheels(rig)) EXPECT_FLOAT_EQ(w->brakeTorque, 0);
    EXPECT_FALSE(rig.car->brakeLightR->enabled());
    EXPECT_EQ(rig.car->brakeIm->color, shared::kBrakeFree);
}

TEST(Carrier, PoweredCraneKeepsTheLastDrivingValues) {
    CraneRig rig(true);
    rig.Run(0.5);
    rig.input.SetVirtualAxis("Vertical", 0.5f);
    rig.input.SetVirtualAxis("Horizontal", 1);
    rig.Run(0.5);
    // sistemgel() toggles the crane's power, so the second call below gives the driving input
    // back.
    rig.crane->sistemgel();
    rig.input.SetVirtualAxis("Vertical", -1);
    rig.input.SetVirtualAxis("Horizontal", -1);
    rig.Run(0.5);
    EXPECT_FALSE(rig.car->powerCarBool);
    // The inputs now read -1, yet torque stays at 0.5 x 3000 = 1500 and steering at 30. The values
    // are frozen, not cleared, and the first step after power-off jumps to -3000.
    for (auto* w : Wheels(rig)) EXPECT_FLOAT_EQ(w->motorTorque, 1500);
    EXPECT_FLOAT_EQ(rig.car->wColL1->steerAngle, 30);
    rig.crane->sistemgel();
    rig.Step();
    EXPECT_FLOAT_EQ(rig.car->wColL1->motorTorque, -3000);
}

// Engine pitch at rest: 0.9 base off, 1.05 powered.
struct PitchCase {
    const char* name;
    bool powered;
    float settles;
};

class CarrierPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(CarrierPitch, SettlesAtTheIdleTarget) {
    const PitchCase& c = GetParam();
    CraneRig rig(true);
    rig.Run(1);  // settles on its holding brake, which stays on while the crane is powered
    if (c.powered) rig.crane->sistemgel();
    // The pitch approaches its target gradually, so it needs several seconds to come within the
    // 0.002 tolerance.
    rig.Run(4);
    EXPECT_NEAR(rig.engine->pitch, c.settles, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Crane, CarrierPitch,
                         ::testing::Values(PitchCase{"off", false, 0.9708f}, PitchCase{"powered", true, 1.1111f}),
                         CaseName());

TEST(Carrier, CraneMotionRaisesThePitchAndItFallsBackAfter) {
    CraneRig rig(true);
    rig.Run(1);
    rig.crane->sistemgel();
    rig.Run(4);
    // Halfway to the cabin's upper limit of 20, which leaves the raise room to move while the
    // pitch is measured.
    rig.Private("arrow_FloatCabin") = 10;
    rig.Hold({keys::cabinUp, keys::cabinMod});
    rig.Run(0.5);
    const float working = rig.engine->pitch;
    EXPECT_GT(working, 1.1111f + 0.05f);
    EXPECT_LT(working, 1.95f);
    rig.Release({keys::cabinUp, keys::cabinMod});
    rig.Run(3);
    EXPECT_NEAR(rig.engine->pitch, 1.1111f, 2e-3f);
}

}  // namespace

namespace {

// The input stays at 0.5, so the two settings show as 0.5 x 3000 = 1500 and 0.5 x 5000 = 2500.
// Torque is set before the key state is taken over, which delays both the press and the release by
// one frame.
TEST(Carrier, SportKeyTakesEffectFromTheNextFrame) {
    CraneRig rig(true);
    rig.Run(0.5);
    rig.input.SetVirtualAxis("Vertical", 0.5f);
    rig.Hold({eng::Key::LeftShift});
    rig.Step();  // the press frame still drives with `motor`
    EXPECT_FLOAT_EQ(rig.car->wColR3->motorTorque, 1500);
    rig.Step();
    EXPECT_FLOAT_EQ(rig.car->wColR3->motorTorque, 2500);
    rig.Release({eng::Key::LeftShift});
    rig.Step();  // up to and including the release frame
    EXPECT_FLOAT_EQ(rig.car->wColR3->motorTorque, 2500);
    rig.Step();
    EXPECT_FLOAT_EQ(rig.car->wColR3->motorTorque, 1500);
}

}  // namespace
