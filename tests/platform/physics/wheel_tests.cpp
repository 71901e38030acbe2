// Ray-cast wheels: rest without creep or jitter, drive and rpm sign, brakes that
// stop and hold on a slope, steering, staying awake, and a six-wheel truck.

#include <algorithm>
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace physics_tests {
namespace {

// The yaw acts first and the tilt second, so a vehicle lies flat on the slope whichever way it
// faces. The tilt is the same as the one Ground applies: 10 percent gives about 5.7 degrees, and
// the minus sign raises the +Z side.
Quat SlopeRotation(float slopePercent, float yawDegrees) {
    return eng::AngleAxis(-std::atan(slopePercent / 100.0f) * eng::kRad2Deg, eng::Dir::Right) *
           eng::AngleAxis(yawDegrees, eng::Dir::Up);
}

class WheelTest : public PhysicsTest {
protected:
    // Largest distance from the start and largest speed over `seconds`.
    struct Drift {
        float distance = 0, speed = 0;
    };
    // Advances the scene itself, one 0.02 s frame at a time, and keeps the largest values seen. A
    // body that swings out and returns is therefore caught, where comparing only the end with the
    // start would miss it. The object needs a Rigidbody.
    Drift Watch(GameObject& v, double seconds) {
        Drift d;
        Vec3 start = v.transform().position();
        auto& rb = *v.GetComponent<eng::Rigidbody>();
        for (int i = 0; i < int(seconds / 0.02); ++i) {
            Step();
            d.distance = std::max(d.distance, eng::Distance(v.transform().position(), start));
            d.speed = std::max(d.speed, glm::length(rb.velocity()));
        }
        return d;
    }
    // Lies within half a turn either way and is negative to the left; a longer turn wraps round
    // and has to be summed step by step.
    float Yaw(GameObject& v) { return eng::SignedAngle180(v.transform().eulerAngles().y); }
};

TEST_F(WheelTest, RestsOnItsSuspensionWithoutCreepOrJitter) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    // The car starts above its resting height, so it first drops onto its springs; measuring
    // before that has died down would count the drop as jitter.
    Simulate(2.0);
    for (auto* w : Wheels(car)) {
        EXPECT_TRUE(w->isGrounded());
        eng::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_EQ(hit.collider, rt.Find("Ground")->GetComponent<eng::GroundCollider>());
        // An even share of the weight is 1500 * 9.81 / 4 = 3679 N per wheel; a tenth less is
        // allowed, about 3311 N.
        EXPECT_GT(hit.force, 1500 * 9.81f / 4 * 0.9f);
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        // The wheel's radius is 0.4, so its centre must be that far above ground at y = 0.
        EXPECT_NEAR(p.y, 0.4f, 1e-3f) << "the wheel sits on the ground";
    }
    Drift d = Watch(car, 5.0);
    EXPECT_LT(d.distance, 1e-3f);
    EXPECT_LT(d.speed, 1e-3f);
}

struct DriveCase {
    const char* name;
    float torque;
    // The direction expected of the car, 1 or -1; multiplying by it lets one lower bound serve
    // both cases.
    float sign;
};

class DriveTest : public WheelTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveTest, MotorTorqueDrivesAndRpmFollowsTheRollingDirection) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(1.0);
    Drive(car, GetParam().torque, 0);
    Simulate(3.0);
    auto& rb = *car.GetComponent<eng::Rigidbody>();
    float forward = eng::Dot(rb.velocity(), car.transform().forward());
    EXPECT_GT(forward * GetParam().sign, 3.0f);
    for (auto* w : Wheels(car)) {
        // Speed over circumference gives turns per second, times 60 for rpm: 3 m/s on a 0.4 m
        // wheel is about 71.6. The sign of the forward speed carries over, so reversing must give
        // a negative rpm. The three percent leaves room for slip.
        float rolling = forward / (2 * eng::kPi * 0.4f) * 60.0f;
        EXPECT_NEAR(w->rpm(), rolling, std::abs(rolling) * 0.03f) << w->gameObject().name;
    }
    EXPECT_LT(std::abs(car.transform().position().x), 0.05f) << "it runs straight";
}

INSTANTIATE_TEST_SUITE_P(Directions, DriveTest,
                         ::testing::Values(DriveCase{"forward", 800, 1}, DriveCase{"backward", -800, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, BrakeTorqueStopsTheCarAndHoldsItWithoutJitter) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(1.0);
    Drive(car, 1500, 0);
    Simulate(3.0);
    auto& rb = *car.GetComponent<eng::Rigidbody>();
    ASSERT_GT(glm::length(rb.velocity()), 8.0f);
    // The same call takes the motor torque away, so the brakes do not work against the drive.
    Drive(car, 0, 2500);
    Vec3 braking = car.transform().position();
    Simulate(4.0);
    EXPECT_LT(glm::length(rb.velocity()), 0.01f);
    // Stopping from 24 m/s at 1 g takes 24 * 24 / (2 * 9.81), about 29 m, so 40 leaves a margin
    // for weaker grip.
    EXPECT_LT(eng::Distance(car.transform().position(), braking), 40.0f) << "about 1 g of braking from 24 m/s";
    // Watched again after the stop, because a brake that pushes back and forth around zero speed
    // would show here as drift or speed.
    Drift d = Watch(car, 5.0);
    EXPECT_LT(d.distance, 1e-3f);
    EXPECT_LT(d.speed, 1e-3f);
    for (auto* w : Wheels(car)) EXPECT_NEAR(w->rpm(), 0.0f, 0.05f);
}

struct SlopeCase {
    const char* name;
    float yaw;    // 0: facing uphill
    float brake;  // N·m on every wheel
    bool holds;
};

class SlopeTest : public WheelTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, BrakeHoldsOnATenPercentSlope) {
    Ground(rt, 10);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{}, SlopeRotation(10, GetParam().yaw));
    // The brake is on before the first step, so a braked car does not roll off while it settles on
    // its springs.
    Drive(car, 0, GetParam().brake);
    Simulate(2.0);
    Drift d = Watch(car, 5.0);
    if (GetParam().holds) {
        EXPECT_LT(d.distance, 2e-3f) << "no creep";
        EXPECT_LT(d.speed, 2e-3f) << "no jitter";
    } else {
        // A tenth of gravity along the slope would carry a freely rolling car some 12 m in five
        // seconds from rest, so one metre is an easy bound.
        EXPECT_GT(d.distance, 1.0f) << "without the brake it rolls down";
    }
}

// Across the slope the wheels' rolling direction is level, so sideways grip alone must hold the
// car without a brake. The unbraked uphill case is the counterproof that the slope really pulls.
INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{"uphill_braked", 0, 2000, true},
                                           SlopeCase{"downhill_braked", 180, 2000, true},
                                           SlopeCase{"across_braked", 90, 2000, true},
                                           SlopeCase{"across_unbraked_no_side_slide", 90, 0, true},
                                           SlopeCase{"uphill_unbraked", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SteerCase {
    const char* name;
    float steer;
    float yawSign;  // 0: straight
};

class SteerTest : public WheelTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerTest, SteerAngleTurnsTheCar) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(1.0);
    // Turns only the wheels of the first axle, while the torque below goes to all four.
    Steer(car, GetParam().steer);
    Drive(car, 400, 0);
    Simulate(4.0);
    float yaw = Yaw(car);
    if (GetParam().yawSign == 0) {
        EXPECT_LT(std::abs(yaw), 0.5f);
    } else {
        EXPECT_GT(yaw * GetParam().yawSign, 30.0f) << "yaw " << yaw;
        // Yaw alone could come from spinning on the spot; the sideways travel shows that the car
        // drove along the curve.
        EXPECT_GT(car.transform().position().x * GetParam().yawSign, 1.0f) << "positive steer turns toward +X";
    }
    EXPECT_LT(std::abs(eng::SignedAngle180(car.transform().eulerAngles().z)), 5.0f) << "no roll over";
}

INSTANTIATE_TEST_SUITE_P(Angles, SteerTest,
                         ::testing::Values(SteerCase{"right", 20, 1}, SteerCase{"left", -20, -1},
                                           SteerCase{"straight", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelTest, VehicleLeftStandingStillStaysAwakeAndAnswersInput) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(10.0);
    auto& rb = *car.GetComponent<eng::Rigidbody>();
    // A plain crate falls asleep within three seconds in the rest tests, whereas a vehicle must
    // still be awake after ten: torque is only a field written on a wheel, and the car has to
    // answer it.
    EXPECT_FALSE(rb.IsSleeping());
    Drive(car, 800, 0);
    Simulate(0.5);
    EXPECT_GT(eng::Dot(rb.velocity(), car.transform().forward()), 0.5f);
}

TEST_F(WheelTest, MovingTheWheelCentreAtRunTimeLiftsTheBody) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(2.0);
    float before = car.transform().position().y;
    // The wheels still stand on the ground and the springs carry the same load, so lowering the
    // wheel centres by 0.15 has to raise the body by as much.
    for (auto* w : Wheels(car)) w->center = Vec3(0, -0.15f, 0);
    Simulate(2.0);
    EXPECT_NEAR(car.transform().position().y - before, 0.15f, 0.005f);
}

TEST_F(WheelTest, WheelPoseSpinsWithTheDistanceRolled) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(1.0);
    eng::WheelCollider& w = *Wheels(car)[0];
    // No steering, so the two poses differ only by the rolling.
    w.steerAngle = 0;
    Vec3 p0;
    Quat q0;
    w.GetWorldPose(p0, q0);
    Drive(car, 100, 0);
    float rolled = 0;
    for (int i = 0; i < 10; ++i) {  // less than one turn: the spin is unambiguous
        Vec3 before = car.transform().position();
        Step();
        // Sums the path frame by frame from the car's own motion, which makes it a measure
        // independent of the wheel's reported spin.
        rolled += eng::Distance(car.transform().position(), before);
    }
    Vec3 p1;
    Quat q1;
    w.GetWorldPose(p1, q1);
    // Distance over radius is the angle in radians: 0.1 m on a 0.4 m wheel is 0.25, or about 14.3
    // degrees.
    float expected = rolled / 0.4f * eng::kRad2Deg;
    ASSERT_LT(expected, 300.0f);
    // Five percent of a small angle would be too strict, so the tolerance never goes below one
    // degree.
    EXPECT_NEAR(eng::AngleBetween(q0, q1), expected, std::max(1.0f, expected * 0.05f));
    // The angle between two poses has no sign, so the direction of the spin needs its own check.
    Vec3 top = q1 * eng::Dir::Up;
    EXPECT_GT(top.z, 0.0f) << "rolling forward, the top of the wheel moves forward";
}

TEST_F(WheelTest, SixWheelTruckDrivesBrakesAndHoldsOnASlope) {
    Ground(rt, 10);
    GameObject& t = Vehicle(rt, "Truck", Vec3(0, 1.2f, 0), SixWheelTruck(), SlopeRotation(10, 0));
    auto& rb = *t.GetComponent<eng::Rigidbody>();
    Drive(t, 0, 6000);
    Simulate(2.0);
    Drift rest = Watch(t, 3.0);
    EXPECT_LT(rest.distance, 2e-3f);
    EXPECT_LT(rest.speed, 2e-3f);

    // Axles count from 0, so starting at 1 drives the four wheels behind the steered axle. The
    // call also releases the brake on all six.
    Drive(t, 2000, 0, 1);  // rear axles
    Simulate(4.0);
    float up = eng::Dot(rb.velocity(), t.transform().forward());
    EXPECT_GT(up, 2.0f);
    for (auto* w : Wheels(t)) EXPECT_GT(w->rpm(), 0.0f);

    // Steering leaves the torque as it was, so the truck keeps driving up the slope while it
    // turns.
    Steer(t, 15);
    Simulate(3.0);
    EXPECT_GT(Yaw(t), 10.0f);

    Steer(t, 0);
    Drive(t, 0, 8000);
    // Time to come to a stop, so that the watch that follows measures holding and not braking.
    Simulate(4.0);
    Drift held = Watch(t, 3.0);
    EXPECT_LT(held.distance, 2e-3f);
    EXPECT_LT(held.speed, 2e-3f);
    // Turned across the slope by now: it leans with the ground, not over it.
    Vec3 groundUp = SlopeRotation(10, 0) * eng::Dir::Up;
    // The slope itself leans about 5.7 degrees, so a truck standing properly on it would already
    // fail this bound if measured from the world's up.
    EXPECT_LT(eng::AngleBetween(t.transform().up(), groundUp), 5.0f) << "no roll over";
}


// The world keeps each wheel's pose on its body between steps; whatever code does to the wheel's
// object, or to an object between it and the body, shows at the next step.
struct WheelMoveCase {
    const char* name;
    void (*change)(GameObject& car, GameObject& wheel);
};

const WheelMoveCase kWheelMoveCases[] = {
    {"wheel_moved_out", [](GameObject&, GameObject& w) { w.transform().SetLocalPosition(Vec3(-3, 0, 1.3f)); }},
    {"wheel_turned", [](GameObject&, GameObject& w) { w.transform().SetLocalRotation(eng::AngleAxis(90, eng::Dir::Up)); }},
    {"wheel_scaled",
     [](GameObject&, GameObject& w) {
         // A wheel centred on its object's origin would not move when scaled. One unit off, the
         // doubled x scale carries it two units out.
         w.GetComponent<eng::WheelCollider>()->center = Vec3(1, 0, 0);
         w.transform().SetLocalScale(Vec3(2, 1, 1));
     }},
    {"wheel_under_a_moved_axle",
     [](GameObject& car, GameObject& w) {
         GameObject& axle = car.CreateChild("Axle");
         w.SetParent(&axle, true);
         // Moves the parent only; the wheel's own local pose stays as it was, so watching the
         // wheel's transform alone would miss this.
         axle.transform().SetLocalPosition(Vec3(0, 0, -0.7f));
     }},
    {"axle_moved_again_later",
     [](GameObject& car, GameObject& w) {
         GameObject& axle = car.CreateChild("Axle");
         w.SetParent(&axle, true);
         // The frame lets the world take in the new hierarchy first, so the move that follows is
         // seen only if the object in between is still followed afterwards.
         car.runtime()->Frame(0.02);
         axle.transform().SetLocalPosition(Vec3(-1, 0, 0));
     }},
    {"wheel_moved_to_another_child",
     [](GameObject& car, GameObject& w) {
         GameObject& mount = car.CreateChild("Mount");
         mount.transform().SetLocalPosition(Vec3(0, 0, -1.5f));
         w.SetParent(&mount, false);
     }},
};

class WheelMoveTest : public WheelTest, public ::testing::WithParamInterface<WheelMoveCase> {};

TEST_P(WheelMoveTest, WheelPoseFollowsWhatCodeDidToItsObject) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1, 0), VehicleBuild{});
    Simulate(2.0);
    GameObject& wheel = *car.Find("W0L");
    GetParam().change(car, wheel);
    // A single step, since the change has to show at the very next one.
    Step(1);
    auto& wc = *wheel.GetComponent<eng::WheelCollider>();
    Vec3 p;
    Quat q;
    wc.GetWorldPose(p, q);
    const Vec3 want = wheel.transform().TransformPoint(wc.center);
    // Height is left out of the comparison because the suspension moves the wheel up and down from
    // this point.
    EXPECT_NEAR(p.x, want.x, 0.01f);
    EXPECT_NEAR(p.z, want.z, 0.01f);
    // Rolling turns the wheel about its own x axis and leaves that axis where it is, so comparing
    // only this axis ignores how far the wheel has spun.
    const float spin = eng::AngleBetween(q * eng::Dir::Right, wheel.transform().right());
    EXPECT_LT(spin, 1.0f) << "the axle points along the wheel object's x";
}

INSTANTIATE_TEST_SUITE_P(Moves, WheelMoveTest, ::testing::ValuesIn(kWheelMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_tests

namespace physics_tests {
namespace {

// Steered front wheels at full lock ahead of a driven tandem axle: no way of rolling fits all
// three axles, so tyres that held sideways at any slip stood the truck still; with grip that
// grows with the slip angle it drives round.
struct LockCase {
    const char* name;
    float extremumSlip;
    bool drivesRound;
};

class FullLockTest : public WheelTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(FullLockTest, TandemTruckAtFullLock) {
    Ground(rt);
    VehicleBuild build = SixWheelTruck();
    build.axleZ = {2.6f, -1.3f, -2.7f};  // the game's truck: front axle, tandem 1.4 apart
    GameObject& t = Vehicle(rt, "Truck", Vec3(0, 1.2f, 0), build);
    // Changes the sideways grip alone; the forward grip that passes on the drive torque is the
    // same in both cases.
    for (auto* w : Wheels(t)) w->sidewaysFriction.extremumSlip = GetParam().extremumSlip;
    Simulate(1.0);
    Steer(t, 30);
    // The torque on four wheels of radius 0.5 gives 4 * 750 / 0.5 = 6000 N.
    Drive(t, 750, 0, 1);  // on the tandem: 6 kN, under a tenth of the weight
    float turned = 0, last = Yaw(t);
    for (int i = 0; i < 1000; ++i) {
        Step();
        // Yaw jumps at half a turn, so the small change of each step is added up instead: from 179
        // to -179 counts as 2 degrees, not -358. Only such a sum can exceed the 180 asked for
        // below.
        turned += eng::DeltaAngle(last, Yaw(t));
        last = Yaw(t);
    }
    float speed = glm::length(t.GetComponent<eng::Rigidbody>()->velocity());
    if (GetParam().drivesRound) {
        EXPECT_GT(turned, 180.0f);
        EXPECT_GT(speed, 2.0f);
    } else {
        EXPECT_LT(turned, 45.0f) << "it creeps";
        // A truck that slides or shakes on the spot turns little but is not still, so the speed is
        // bounded too.
        EXPECT_LT(speed, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Grip, FullLockTest,
                         ::testing::Values(LockCase{"grip_grows_with_slip", 0.15f, true},
                                           LockCase{"grip_at_any_slip", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wheel stands on a loose body only when the body is heavier than the wheel.
struct LooseCase {
    const char* name;
    // The two cases lie on either side of the wheel's own mass, which is left at its default.
    float mass;
    bool carries;
};

class LooseBodyTest : public WheelTest, public ::testing::WithParamInterface<LooseCase> {};

TEST_P(LooseBodyTest, WheelOverALooseBody) {
    Ground(rt);
    GameObject& car = Vehicle(rt, "Car", Vec3(0, 1.4f, 0), VehicleBuild{});
    // The slab lies flat on the ground with its top at 0.2. It reaches 2 units to each side and 3
    // along, well past the wheels at 0.9 and 1.4, so all four start above it.
    GameObject& slab = BoxBody(rt, "Slab", Vec3(0, 0.1f, 0), Vec3(4, 0.2f, 6), GetParam().mass);
    Simulate(2.0);
    eng::WheelHit hit;
    auto* w = Wheels(car)[0];
    // Holds in both cases: a wheel that ignores the slab must still find the ground beneath it and
    // not report that it hangs in the air.
    ASSERT_TRUE(w->GetGroundHit(hit));
    if (GetParam().carries) {
        EXPECT_EQ(hit.collider, slab.GetComponent<eng::BoxCollider>());
        // The contact must be on the slab's upper face, so the slab carries the load without being
        // pressed into the ground.
        EXPECT_NEAR(hit.point.y, 0.2f, 0.01f);
    } else {
        EXPECT_EQ(hit.collider, rt.Find("Ground")->GetComponent<eng::GroundCollider>()) << "the tyre goes through it";
    }
}

INSTANTIATE_TEST_SUITE_P(Masses, LooseBodyTest,
                         ::testing::Values(LooseCase{"lighter_than_the_wheel", 5, false},
                                           LooseCase{"heavier_than_the_wheel", 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_tests
