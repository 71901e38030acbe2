// The backhoe loader's drive: a body on four physics wheels over a ground plane, and the
// drive rules as plain functions.

#include <gtest/gtest.h>

#include <string>

#include "game/backhoe/car_controller_ex.h"
#include "game/backhoe/drive_rules.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "tests/support/quiet_log.h"

using eng::Vec3;

using namespace backhoe;

namespace {

constexpr double kDt = 0.02;

// A complete machine built anew for each test. Input values go in through the virtual axes and
// keys, Run advances the runtime in fixed steps, and the tests then read torques, steering and
// speed back from the wheel colliders and the body.
struct Machine {
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    eng::Runtime rt;
    eng::Input input;
    eng::PhysicsWorld physics;
    eng::Rigidbody* body = nullptr;
    CarControllerEX* car = nullptr;
    eng::AudioSource* engine = nullptr;

    Machine() {
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        physics.Attach(rt);
        rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        auto& root = rt.CreateObject("Backhoe");
        // The wheel anchors sit 0.3 below the body, so at 0.7 here. Radius 0.55 plus 0.3 of
        // suspension reaches 0.85 down, which puts the wheels in touch with the ground from the
        // start.
        root.transform().SetLocalPosition({0, 1.0f, 0});
        body = &root.AddComponent<eng::Rigidbody>();
        body->mass = 4000;
        root.AddComponent<eng::BoxCollider>().size = {2.2f, 1.0f, 5.0f};
        engine = &root.AddComponent<eng::AudioSource>();
        engine->clip = eng::MakeSynthClip("engine");
        car = &root.AddComponent<CarControllerEX>();
        car->rg = body;
        car->audioSourceCar = engine;
        // The start pitch lies below the rest pitch, so one step of easing already shows as a
        // change in the first test.
        car->startPitch = 0.8f, car->minPitch = 0.9f, car->maxPitch = 1.8f;
        car->COM = root.CreateChild("COM").transform();
        car->COM->SetLocalPosition({0, -0.4f, 0.2f});
        // These four numbers return in the expectations: full throttle gives 2500, the hand brake
        // 9000, a released throttle 1800, and half steering 14 of the 28 degrees.
        car->maxAccel = 2500, car->maxBrake = 9000, car->braking_on_the_go = 1800, car->maxSteer = 28;
        // The radius has to equal the one given to the wheel colliders below, since the visible
        // wheels are expected 0.55 above their contact points.
        car->wheelRadius = 0.55f, car->wheelOffset = 0.15f;
        const char* names[] = {"FL", "FR", "BL", "BR"};
        for (int i = 0; i < 4; ++i) {
            auto& w = root.CreateChild(std::string("Col") + names[i]);
            // The index picks the corner: odd is right, below 2 is front. For i = 2 this gives
            // (-1.1, -0.3, -1.6), the back left wheel.
            w.transform().SetLocalPosition({i % 2 ? 1.1f : -1.1f, -0.3f, i < 2 ? 1.8f : -1.6f});
            auto& wc = w.AddComponent<eng::WheelCollider>();
            wc.radius = 0.55f;
            wc.suspensionDistance = 0.3f;
            wc.suspensionSpring.spring = 50000, wc.suspensionSpring.damper = 5000;
            auto& shown = root.CreateChild(std::string("Wheel") + names[i]).transform();
            // Colliders and visible wheels are pushed in the same order, so equal positions in the
            // two lists belong to the same corner.
            shown.SetLocalPosition(w.transform().localPosition());
            (i < 2 ? car->WColForward : car->WColBack).push_back(&wc);
            (i < 2 ? car->wheelsF : car->wheelsB).push_back(&shown);
        }
    }
    // Takes seconds, not steps: Run(kDt) is a single step and Run(2) is a hundred.
    void Run(double s) { rt.Simulate(s, kDt); }
    // The axis keeps its value until the next call, so a test sets it once and may then run for
    // several seconds.
    void Throttle(float v) { input.SetVirtualAxis("Vertical", v); }
    // Signed speed along the machine's nose, negative when it rolls backwards. Sideways and
    // vertical motion drop out of the dot product.
    float Forward() const { return eng::Dot(body->velocity(), body->transform().forward()); }
};

// A single step has to cover both the start-up work and one pitch update: 1.5 * 0.02 = 0.03 of the
// 0.1 gap, so 0.8 becomes 0.803.
TEST(CarControllerEX, StartSetsTheEngineAndTheCentreOfMassAndBuildsTheWheelRecords) {
    Machine m;
    m.Run(kDt);
    EXPECT_TRUE(m.engine->isPlaying());
    EXPECT_NEAR(m.engine->pitch, 0.8f + (0.9f - 0.8f) * 1.5f * 0.02f, 1e-6) << "from the start pitch toward the rest pitch";
    EXPECT_EQ(m.body->centerOfMass, Vec3(0, -0.4f, 0.2f));
    ASSERT_EQ(m.car->wheels.size(), 4u);
    // Records run front pair first, then back pair, so index 2 is the back left wheel.
    EXPECT_EQ(m.car->wheels[2].wheelStartPos, Vec3(-1.1f, -0.3f, -1.6f));
}

// Goes through drive, release and reverse on one machine, so each phase starts from the torques
// and the speed that the previous one left behind.
TEST(CarControllerEX, ReleasingTheThrottleBrakesTheBackWheelsAndReverseDoesNot) {
    Machine m;
    m.Throttle(1);
    m.Run(2);
    EXPECT_GT(m.Forward(), 0.5f);
    for (auto& w : m.car->WColBack) {
        EXPECT_EQ(w->brakeTorque, 0.0f);
        EXPECT_EQ(w->motorTorque, 2500.0f);
    }
    m.Throttle(0);
    // One step is enough for the torques to change over. The machine itself still rolls, which is
    // why its speed is checked only after three more seconds.
    m.Run(kDt);
    for (auto& w : m.car->WColBack) {
        EXPECT_EQ(w->brakeTorque, 1800.0f);
        EXPECT_EQ(w->motorTorque, 0.0f);
    }
    for (auto& w : m.car->WColForward) EXPECT_EQ(w->brakeTorque, 0.0f) << "the front wheels only steer";
    m.Run(3);
    EXPECT_NEAR(m.Forward(), 0, 0.05f) << "held by the brake";
    // A negative axis counts as throttle, not as a released pedal: the motor torque changes sign
    // and the brake goes back to 0.
    m.Throttle(-1);
    m.Run(2);
    for (auto& w : m.car->WColBack) {
        EXPECT_EQ(w->brakeTorque, 0.0f);
        EXPECT_EQ(w->motorTorque, -2500.0f);
    }
    EXPECT_LT(m.Forward(), -0.5f) << "reverse drives backwards";
}

// The throttle stays at one half throughout, so the key alone makes the difference. After the
// release the brake falls to 0 rather than 1800, because the throttle is not at rest, and the
// motor gives 0.5 * 2500 = 1250.
TEST(CarControllerEX, TheHandBrakeOverridesTheMotorOnlyWhileHeld) {
    Machine m;
    m.Throttle(0.5f);
    m.input.PressKey(eng::Key::LeftShift);
    m.Run(1);
    for (auto& w : m.car->WColBack) EXPECT_EQ(w->brakeTorque, 9000.0f);
    EXPECT_TRUE(m.car->HandBrakeHeld());
    // The absolute value allows for a slight roll in either direction while the brake holds.
    EXPECT_LT(std::fabs(m.Forward()), 0.1f);
    m.input.ReleaseKey(eng::Key::LeftShift);
    m.Run(2);
    for (auto& w : m.car->WColBack) {
        EXPECT_EQ(w->brakeTorque, 0.0f);
        EXPECT_EQ(w->motorTorque, 1250.0f);
    }
    EXPECT_GT(m.Forward(), 0.3f);
}

// Half left of the 28 degree limit is -0.5 * 28 = -14, so the sign of the axis carries over to the
// angle.
TEST(CarControllerEX, SteersTheFrontWheelsOnly) {
    Machine m;
    m.input.SetVirtualAxis("Horizontal", -0.5f);
    m.Run(0.1);
    for (auto& w : m.car->WColForward) EXPECT_FLOAT_EQ(w->steerAngle, -14);
    for (auto& w : m.car->WColBack) EXPECT_EQ(w->steerAngle, 0.0f);
}

TEST(CarControllerEX, VisibleWheelsSitOnTheirContactPointRaisedByTheRadius) {
    Machine m;
    m.Throttle(1);
    m.Run(1.5);
    for (auto& w : m.car->wheels) {
        eng::WheelHit hit;
        // Without ground contact there is no hit point to compare with. A failed ASSERT leaves the
        // test here, before the hit is used.
        ASSERT_TRUE(w.col->GetGroundHit(hit));
        // The lift goes along the body's own up axis rather than the world's, so the expected
        // place stays right when the body pitches under acceleration.
        const Vec3 expected = hit.point + m.body->transform().up() * 0.55f;
        EXPECT_LT(eng::Distance(w.wheelTransform->position(), expected), 0.05f);
        // The spin angle is kept within one turn, with 0 included and 360 excluded.
        EXPECT_GE(w.rotation, 0.0f);
        EXPECT_LT(w.rotation, 360.0f);
    }
}

// From 8 units up the body falls only a few centimetres in 0.1 s, so no wheel can reach the
// ground. The comparison is in local space, where falling does not matter: a wheel that starts at
// y = -0.3 hangs at -0.45.
TEST(CarControllerEX, AWheelInTheAirHangsAtItsStartLoweredByTheOffset) {
    Machine m;
    m.body->transform().SetLocalPosition({0, 8, 0});
    m.Run(0.1);
    for (auto& w : m.car->wheels) {
        EXPECT_LT(eng::Distance(w.wheelTransform->localPosition(), w.wheelStartPos - Vec3(0, 0.15f, 0)), 1e-5);
    }
}

// Expected values are motor torque, then brake torque. The brake belongs to a throttle of exactly
// 0: there is no dead zone, so 0.01 already gives 0.01 * 2500 = 25 with no brake.
TEST(DriveRules, BackWheelTorquesFromTheThrottle) {
    struct Case {
        const char* name;
        float v;
        backhoe::WheelTorques expected;
    };
    const Case cases[] = {
        {"released", 0, {0, 1800}},
        {"full", 1, {2500, 0}},
        {"a little", 0.01f, {25, 0}},
        {"reverse", -0.5f, {-1250, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(backhoe::BackWheelTorques(c.v, 2500, 1800), c.expected) << c.name;
}

// Rising covers 0.8 * dt of the gap to the top pitch: 0.016 * 0.8 takes 1.0 to 1.0128. Falling
// covers 1.5 * dt of the gap to the rest pitch: 0.03 * 0.6 takes 1.5 to 1.482. With dt = 2 the
// rising share would be 1.6, and without the clamp the pitch would overshoot 1.8.
TEST(DriveRules, EnginePitchRisesWithThrottleFallsWhenReleasedAndHoldsInReverse) {
    EXPECT_NEAR(backhoe::EnginePitch(1.0f, 1, 0.9f, 1.8f, 0.02f), 1.0f + 0.8f * 0.016f, 1e-6);
    EXPECT_NEAR(backhoe::EnginePitch(1.5f, 0, 0.9f, 1.8f, 0.02f), 1.5f - 0.6f * 0.03f, 1e-6);
    EXPECT_EQ(backhoe::EnginePitch(1.5f, -1, 0.9f, 1.8f, 0.02f), 1.5f);
    EXPECT_EQ(backhoe::EnginePitch(1.0f, 1, 0.9f, 1.8f, 2.0f), 1.8f) << "the fraction is clamped to 1";
}

// Both directions need the wrap: 350 + 36 = 386 becomes 26, and 10 - 36 = -26 becomes 334.
TEST(DriveRules, SpinAngleWrapsWithinOneTurn) {
    EXPECT_NEAR(backhoe::NextSpin(350, 60, 0.1f), 26, 1e-3);   // 1 rev/s for 0.1 s: +36 degrees
    EXPECT_NEAR(backhoe::NextSpin(10, -60, 0.1f), 334, 1e-3);  // backwards past 0
}

}  // namespace
