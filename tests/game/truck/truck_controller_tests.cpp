/*
 * Drives the truck in a simulated scene and reads back wheel torques, lamps, pictures, engine
 * pitch and speed. The TruckDrive fixture lets the truck settle first, so its tests start at rest
 * with the holding brake on. Input is set through axes, keys or on-screen buttons and takes effect
 * in the frames that follow, which is why some checks come after exactly one frame and others
 * after seconds of driving. TopSpeed builds its own scene because it starts high in the air.
 */
#include <gtest/gtest.h>

#include "tests/game/truck/truck_scene.h"

using eng::Key;

namespace {

const eng::Color kBrakeHeld{1, 0.2509804f, 0.2509804f, 0.9607843f};
const eng::Color kOff{1, 1, 1, 0.9607843f};

// Settling also brings the wheels below 5 rpm, which grants the permission to reverse before a
// test gives any input.
class TruckDrive : public ::testing::Test {
protected:
    void SetUp() override {
        s.AddTruck();
        s.Simulate(1.5);  // settle on the ground
    }
    // True when both lamps are lit, so false means that at least one is off. ReversingLamps works
    // the same way.
    bool BrakeLamps() const { return s.Lamp("Lamps/BrakeL").enabled() && s.Lamp("Lamps/BrakeR").enabled(); }
    bool ReversingLamps() const {
        return s.Lamp("Lamps/ReverseL").enabled() && s.Lamp("Lamps/ReverseR").enabled();
    }
    // Signed speed along the truck's nose: negative in reverse, with sideways and vertical motion
    // left out.
    float ForwardSpeed() const { return eng::Dot(s.truckBody().velocity(), s.truck().transform().forward()); }
    TruckScene s;
};

TEST_F(TruckDrive, AtRestHoldsRearWheelsWithT) {
    WheelTorques w = ReadTorques(s.truck());
    EXPECT_FLOAT_EQ(w.rearBrake, s.truck().T);
    EXPECT_FLOAT_EQ(w.frontBrake, 0);
    EXPECT_FALSE(s.Lamp("Lamps/BrakeL").enabled());
    EXPECT_FALSE(s.Lamp("Lamps/ReverseL").enabled());
    EXPECT_LT(eng::Length(s.truckBody().velocity()), 0.05f);
    EXPECT_EQ(s.Child("Controls/SpeedPanel/Speed").GetComponent<eng::Text>()->text, "0");
}

// Standing still has already granted permission to reverse, so the first frame drives the rear
// wheels with -motor and no brake gets in the way.
TEST_F(TruckDrive, BackwardInputFromRestReversesAtOnce) {
    s.Axis("Vertical", -1);
    s.Frame();
    WheelTorques w = ReadTorques(s.truck());
    EXPECT_FLOAT_EQ(w.frontBrake, 0);
    EXPECT_FLOAT_EQ(w.rearBrake, 0);
    EXPECT_FLOAT_EQ(w.rearMotor, -s.truck().motor);
    s.Simulate(2);
    EXPECT_LT(ForwardSpeed(), -0.5f);
    // The reversing lamps come on from -1 rpm at this wheel, so the check confirms their cause
    // before the lamps themselves.
    EXPECT_LT(s.truck().wheelColFL->rpm(), -1);
    EXPECT_TRUE(ReversingLamps());
    EXPECT_FALSE(BrakeLamps());
}

// Driving forward withdraws the permission to reverse, so the same input first brakes. The rear
// gets the front torque divided by 1.8, for example 1800 in front and 1000 behind. Once the wheels
// are slow enough the brakes let go and the truck backs up.
TEST_F(TruckDrive, BackwardInputAtSpeedBrakesThenReverses) {
    s.Axis("Vertical", 1);
    s.Simulate(4);
    ASSERT_GT(ForwardSpeed(), 3);
    s.Axis("Vertical", -1);
    s.Frame();
    WheelTorques w = ReadTorques(s.truck());
    EXPECT_FLOAT_EQ(w.frontBrake, s.truck().brace);
    EXPECT_FLOAT_EQ(w.rearBrake, s.truck().brace / 1.8f);
    EXPECT_TRUE(BrakeLamps());
    EXPECT_FALSE(ReversingLamps());
    s.Simulate(6);
    EXPECT_LT(ForwardSpeed(), -0.5f);
    EXPECT_FLOAT_EQ(ReadTorques(s.truck()).frontBrake, 0);
    EXPECT_TRUE(ReversingLamps());
    EXPECT_FALSE(BrakeLamps());
}

// Letting go of the backward input leaves the brake lamps lit, and lit lamps hold back both T and
// M. Tapping the brake key puts them out, after which the coasting brake M can act.
TEST_F(TruckDrive, ReleasedBackwardInputKeepsBrakeLampsAndNoHoldingBrake) {
    s.Axis("Vertical", 1);
    s.Simulate(3);
    s.Axis("Vertical", -0.3f);
    s.Simulate(0.1);
    s.Axis("Vertical", 0);
    s.Simulate(0.3);
    EXPECT_TRUE(BrakeLamps());
    WheelTorques w = ReadTorques(s.truck());
    EXPECT_FLOAT_EQ(w.rearBrake, 0);  // neither T nor M while the brake lamps are lit
    s.Press(Key::Space);
    s.Release(Key::Space);
    // The release frame itself sets the rear brake to zero, so M appears one frame later.
    s.Frame();
    EXPECT_FALSE(BrakeLamps());
    EXPECT_FLOAT_EQ(ReadTorques(s.truck()).rearBrake, s.truck().M);  // still rolling forward
}

TEST_F(TruckDrive, BrakeKeyHoldsAllWheelsAndFreesRearFirst) {
    s.Axis("Vertical", 1);
    s.Simulate(3);
    auto* brakeIm = s.Child("Controls/Brake").GetComponent<eng::Image>();
    s.Press(Key::Space);
    WheelTorques w = ReadTorques(s.truck());
    EXPECT_FLOAT_EQ(w.frontBrake, s.truck().maxBrace);
    EXPECT_FLOAT_EQ(w.rearBrake, s.truck().maxBrace);
    EXPECT_TRUE(BrakeLamps());
    EXPECT_EQ(brakeIm->color, kBrakeHeld);
    s.Simulate(2);
    EXPECT_LT(std::fabs(ForwardSpeed()), 0.3f);
    // Release frees the rear wheels in its own frame while the front keeps maxBrace. The front
    // follows in the next frame.
    s.Release(Key::Space);
    w = ReadTorques(s.truck());
    EXPECT_FLOAT_EQ(w.frontBrake, s.truck().maxBrace);
    EXPECT_FLOAT_EQ(w.rearBrake, 0);
    EXPECT_FALSE(BrakeLamps());
    EXPECT_EQ(brakeIm->color, kOff);
    s.Frame();
    EXPECT_FLOAT_EQ(ReadTorques(s.truck()).frontBrake, 0);
}

// The key changes the torque one frame late in both directions: the press frame still gives motor
// and the release frame still gives spotrMotor.
TEST_F(TruckDrive, SportKeyActsFromTheNextFrameUntilItsRelease) {
    const float motor = s.truck().motor, sport = s.truck().spotrMotor;
    s.Axis("Vertical", 1);
    struct Step {
        const char* what;
        int action;  // 0 frame, 1 press, 2 release
        float torque;
    };
    const Step steps[] = {
        {"before", 0, motor}, {"press frame", 1, motor}, {"next frame", 0, sport},
        {"held", 0, sport},   {"release frame", 2, sport}, {"after release", 0, motor},
    };
    // The steps share one scene and build on each other, so their order is part of the test. Full
    // throttle makes the rear torque equal to the tuning value.
    for (const Step& st : steps) {
        if (st.action == 1)
            s.Press(Key::LeftShift);
        else if (st.action == 2)
            s.Release(Key::LeftShift);
        else
            s.Frame();
        EXPECT_FLOAT_EQ(ReadTorques(s.truck()).rearMotor, st.torque) << st.what;
    }
}

TEST_F(TruckDrive, EnginePitchSettlesAtIdleAndRisesWithSpeed) {
    s.Simulate(2);
    EXPECT_NEAR(s.truck().motorSound->pitch, 1.0644f, 0.003f);
    s.Axis("Vertical", 1);
    s.Simulate(5);
    float pitch = s.truck().motorSound->pitch;
    EXPECT_GT(pitch, 1.1f);
    EXPECT_LE(pitch, 2.0f);
}

TEST_F(TruckDrive, SteeringTurnsTheFrontWheelsOnly) {
    s.Axis("Horizontal", -0.5f);
    s.Frame();
    EXPECT_FLOAT_EQ(s.truck().wheelColFL->steerAngle, -0.5f * s.truck().steer);
    EXPECT_FLOAT_EQ(s.truck().wheelColFR->steerAngle, -0.5f * s.truck().steer);
    EXPECT_FLOAT_EQ(s.truck().wheelColBL1->steerAngle, 0);
    EXPECT_FLOAT_EQ(s.truck().wheelColBR2->steerAngle, 0);
}

// Checks that the buttons reach the same throttle and brake behaviour as axis and key, this time
// through the UI.
TEST_F(TruckDrive, OnScreenControlsFeedTheTruck) {
    ASSERT_TRUE(s.ui->PressButtonByPath("Truck/Controls/Throttle", true));
    s.Simulate(2);
    EXPECT_GT(ForwardSpeed(), 1);
    EXPECT_NE(s.Child("Controls/SpeedPanel/Speed").GetComponent<eng::Text>()->text, "0");
    s.ui->PressButtonByPath("Truck/Controls/Throttle", false);
    ASSERT_TRUE(s.ui->PressButtonByPath("Truck/Controls/Brake", true));
    s.Simulate(0.1);
    EXPECT_TRUE(BrakeLamps());
    EXPECT_FLOAT_EQ(ReadTorques(s.truck()).frontBrake, s.truck().maxBrace);
    s.ui->PressButtonByPath("Truck/Controls/Brake", false);
    s.Simulate(0.1);
    EXPECT_FALSE(BrakeLamps());
}

// The capped flag tells whether maxMotor is low enough to be reached during the fall.
struct FallCase {
    float maxMotor;
    bool capped;
};

class TopSpeed : public ::testing::TestWithParam<FallCase> {};

// The limit applies to the whole velocity, falling included. Three seconds of free fall give about
// 29 m/s and 44 m of drop, so from 300 m the truck is still in the air. Limits of 5 and 12 must
// cut that speed, while 200 must leave it alone.
TEST_P(TopSpeed, HoldsAlsoWhenFalling) {
    TruckScene s;
    s.AddTruck({0, 300, 0});
    s.truck().maxMotor = GetParam().maxMotor;
    s.Simulate(3);
    float speed = eng::Length(s.truckBody().velocity());
    if (GetParam().capped)
        EXPECT_LE(speed, GetParam().maxMotor + 1e-3f);
    else
        EXPECT_GT(speed, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, TopSpeed, ::testing::Values(FallCase{5, true}, FallCase{12, true}, FallCase{200, false}));

}  // namespace
