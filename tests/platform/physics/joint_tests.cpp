// Joints: a rope-like configurable joint with a Y limit, a winch that changes the
// limit and the anchor every step carrying a cargo on a hinge, hinge motors, and
// joints added, destroyed and left without their connected body.

#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace physics_tests {
namespace {

using eng::ConfigurableJointMotion;

// A kinematic boom head at `at` and a hook hanging from it on a rope joint.
struct Rope {
    // Plain pointers that own nothing; the runtime holds the objects. They are not cleared on
    // destruction, so the tests that remove the boom or its body look the joint up again through
    // the hook.
    GameObject* boom = nullptr;
    GameObject* hook = nullptr;
    eng::ConfigurableJoint* joint = nullptr;
};

Rope MakeRope(eng::Runtime& rt, Vec3 at, float limit, Vec3 hookAnchor = Vec3(0.0f)) {
    Rope r;
    r.boom = &BoxBody(rt, "Boom", at, Vec3(0.5f, 0.5f, 0.5f), 100);
    r.boom->GetComponent<eng::Rigidbody>()->isKinematic = true;
    // Puts the hook's anchor, not its centre, 1 m under the boom. With the boom at 20 and an
    // anchor of 2.39, the centre is at 16.61 and the anchor at 19.
    r.hook = &BoxBody(rt, "Hook", at - Vec3(0, 1, 0) - hookAnchor, Vec3(0.4f, 0.4f, 0.4f), 20);
    r.hook->GetComponent<eng::Rigidbody>()->drag = 1.1f;
    auto& j = r.hook->AddComponent<eng::ConfigurableJoint>();
    j.connectedBody = r.boom->GetComponent<eng::Rigidbody>();
    // With x and z locked, the anchor can move only up and down under the boom, and the limit says
    // how far; the locked y angle stops the hook from spinning.
    j.xMotion = ConfigurableJointMotion::Locked;
    j.yMotion = ConfigurableJointMotion::Limited;
    j.zMotion = ConfigurableJointMotion::Locked;
    j.angularYMotion = ConfigurableJointMotion::Locked;
    // Must be off, or the connected anchor would be worked out from where the bodies stand, 1 m
    // apart, instead of being the boom's centre.
    j.autoConfigureConnectedAnchor = false;
    j.anchor = hookAnchor;
    j.connectedAnchor = Vec3(0.0f);
    j.linearLimit.limit = limit;
    r.joint = &j;
    return r;
}

TEST_F(PhysicsTest, YLimitHoldsAHangingBodyBelowItsAnchorAndShrinkingItLifts) {
    // The hook starts 1 m down on a rope of 3, so it first falls 2 m through slack and is then
    // caught at 10 - 3 = 7.
    Rope rope = MakeRope(rt, Vec3(0, 10, 0), 3.0f);
    Simulate(3.0);
    EXPECT_NEAR(rope.hook->transform().position().y, 7.0f, 0.05f);
    EXPECT_NEAR(rope.hook->transform().position().x, 0.0f, 1e-3f);
    // Leaves the hook 2 m beyond its new limit in one go, which the joint must make up gradually.
    rope.joint->linearLimit.limit = 1.0f;
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
        Step();
        // Tracks the peak over the whole lift, as a snatch lasting one step would not show in the
        // final velocity.
        fastest = std::max(fastest, glm::length(rope.hook->GetComponent<eng::Rigidbody>()->velocity()));
    }
    EXPECT_NEAR(rope.hook->transform().position().y, 9.0f, 0.05f);
    const auto& set = physics.settings();
    // The cap is read from the settings, so tuning them moves the test along; 0.3 m/s is the
    // margin.
    EXPECT_LT(fastest, set.maxRopeSpeed + set.ropeCatchUpSpeed + 0.3f)
        << "a rope shortened at once lifts, it does not snatch";
    // Once the limit is reached, no speed from the lift may be left over.
    EXPECT_LT(glm::length(rope.hook->GetComponent<eng::Rigidbody>()->velocity()), 0.05f);
    EXPECT_LT(glm::length(rope.hook->GetComponent<eng::Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsTest, RopeMadeShorterThanTheHangReelsTheLoadInWithoutASnatch) {
    Rope rope = MakeRope(rt, Vec3(0, 10, 0), 1.0f);
    // Moved before the first step, so the joint starts its life 4 m over the limit. Covering that
    // in 150 steps, or 3 s, takes at least 1.3 m/s on average.
    rope.hook->transform().SetPosition(Vec3(0, 5, 0));  // 5 below the anchor, on a rope of 1
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
        Step();
        fastest = std::max(fastest, glm::length(rope.hook->GetComponent<eng::Rigidbody>()->velocity()));
    }
    const auto& set = physics.settings();
    EXPECT_LT(fastest, set.maxRopeSpeed + set.ropeCatchUpSpeed + 0.3f);
    EXPECT_NEAR(rope.hook->transform().position().y, 9.0f, 0.05f);
}

// The crane's winch, reduced: each physics step sets a fresh limit and the anchor.
class Winch : public eng::Component {
    ENG_COMPONENT(Winch)
public:
    // Has to be set before the first physics step, which goes through it without a check.
    eng::Ref<eng::ConfigurableJoint> joint;
    float rope = 1.0f;
    float speed = 0;  // m/s, positive pays out
    float anchorHeight = 2.39f;
    void OnPhysicsStep() override {
        // Reeling in stops at zero, so the limit never turns negative.
        rope = std::max(0.0f, rope + speed * time().deltaTime);
        // Slides the anchor down at 0.6 m/s, from 2.39 to about 1.33 in roughly 1.8 s. The test
        // comes before the subtraction, so the last step may end a little below 1.33, by less than
        // one step's 0.012 m.
        if (anchorHeight > 1.33f) anchorHeight -= 0.6f * time().deltaTime;
        // A whole new limit replaces the old one, so anything else set in linearLimit goes back to
        // its default at each step; the joint must bear that without a jerk.
        eng::SoftJointLimit fresh;
        fresh.limit = rope;
        joint->linearLimit = fresh;
        joint->anchor = Vec3(0, anchorHeight, 0);
    }
};

TEST_F(PhysicsTest, WinchPaysOutAndReelsInACargoOnAHingeEveryStepWithoutSagOrBlowUp) {
    // The anchor equals the winch's starting anchorHeight, so the winch's first step doesn't make
    // it jump.
    Rope rope = MakeRope(rt, Vec3(0, 20, 0), 1.0f, Vec3(0, 2.39f, 0));
    // Tiny beside the hook's weight of about 196 N, so the expectations need no allowance for it.
    rope.hook->AddComponent<eng::ConstantForce>().force = Vec3(0, -0.01f, 0);
    GameObject& cargo =
        BoxBody(rt, "Cargo", rope.hook->transform().position() - Vec3(0, 1.5f, 0), Vec3(1.5f, 1, 1.5f), 50);
    cargo.GetComponent<eng::Rigidbody>()->drag = 2;
    auto& hinge = cargo.AddComponent<eng::HingeJoint>();
    hinge.connectedBody = rope.hook->GetComponent<eng::Rigidbody>();
    hinge.axis = Vec3(0, 1, 0);
    // The cargo hangs 1.5 m under the hook, so this point falls on the hook's centre, which is the
    // connected anchor: the hinge starts with no gap to close.
    hinge.anchor = Vec3(0, 1.5f, 0);
    hinge.autoConfigureConnectedAnchor = false;
    hinge.connectedAnchor = Vec3(0.0f);
    auto& winch = rope.hook->AddComponent<Winch>();
    winch.joint = rope.joint;
    // The winch stands still at speed 0 while the anchor finishes its slide and the load settles,
    // so the measurements begin from a steady hang.
    Simulate(2.0);

    auto hangError = [&] {  // how far the hook's anchor is from the rope's end
        Vec3 anchorWorld = rope.hook->transform().TransformPoint(rope.joint->anchor);
        // The absolute value counts both a load hanging too low and one left too high on a slack
        // rope.
        return std::abs((20.0f - anchorWorld.y) - winch.rope);
    };
    float worst = 0, fastest = 0;
    // At 2 m/s, 150 steps pay out 6 m, from 1 to 7, and the same number reel it back to 1. The
    // turn from out to in is abrupt and falls under the same limits.
    for (float speed : {2.0f, -2.0f}) {
        winch.speed = speed;
        for (int i = 0; i < 150; ++i) {
            Step();
            worst = std::max(worst, hangError());
            fastest = std::max(fastest, glm::length(cargo.GetComponent<eng::Rigidbody>()->velocity()));
            // Needed beside the two maxima: std::max keeps its first argument when the second is
            // NaN, so a blown-up position or speed would slip past them.
            ASSERT_TRUE(std::isfinite(cargo.transform().position().y));
        }
    }
    EXPECT_NEAR(winch.rope, 1.0f, 1e-3f);
    EXPECT_LT(worst, 0.01f) << "the rope stays taut: the load neither falls behind nor stretches it";
    EXPECT_LT(fastest, 2.1f) << "the load moves at the winch's speed, without snatches";
    EXPECT_NEAR(eng::Distance(cargo.transform().TransformPoint(hinge.anchor), rope.hook->transform().position()), 0.0f,
                0.02f)
        << "the hinge keeps the cargo on the hook";
    EXPECT_FALSE(eng::Log::CapturedContains("non-finite"));
}

// The parameter is the load's mass in kg.
class MassRatioTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(MassRatioTest, HeavyLoadOnALightHookNeitherSagsNorComesApart) {
    Rope rope = MakeRope(rt, Vec3(0, 20, 0), 3.0f, Vec3(0, 2.39f, 0));
    GameObject& load =
        BoxBody(rt, "Load", rope.hook->transform().position() - Vec3(0, 1.5f, 0), Vec3(2, 1, 2), GetParam());
    auto& hinge = load.AddComponent<eng::HingeJoint>();
    hinge.connectedBody = rope.hook->GetComponent<eng::Rigidbody>();
    hinge.axis = Vec3(0, 1, 0);
    // Here the connected anchor is left to be configured from the starting positions, unlike in
    // the winch test.
    hinge.anchor = Vec3(0, 1.5f, 0);
    // Time for the 2 m drop onto the 3 m rope, which takes about 0.64 s, so the swing starts from
    // a taut rope.
    Simulate(1.0);
    load.GetComponent<eng::Rigidbody>()->SetVelocity(Vec3(1, 0, 0.5f));  // a swing
    float worstGap = 0, worstStretch = 0;
    for (int i = 0; i < 250; ++i) {
        Step();
        Vec3 hookAnchor = rope.hook->transform().TransformPoint(rope.joint->anchor);
        // Straight distance from the boom less the rope's length. Slack comes out negative and is
        // dropped, because the maximum starts at 0.
        worstStretch = std::max(worstStretch, eng::Distance(hookAnchor, Vec3(0, 20, 0)) - 3.0f);
        worstGap = std::max(worstGap, eng::Distance(load.transform().TransformPoint(hinge.anchor),
                                                    rope.hook->transform().TransformPoint(hinge.connectedAnchor)));
    }
    EXPECT_LT(worstStretch, 0.05f) << "rope stretch with a " << GetParam() << " kg load on a 20 kg hook";
    EXPECT_LT(worstGap, 0.05f) << "hinge gap";
}

// Against the 20 kg hook these are ratios of 2.5, 25 and 100 to 1; the allowed stretch and gap
// stay the same for all three.
INSTANTIATE_TEST_SUITE_P(Loads, MassRatioTest, ::testing::Values(50.0f, 500.0f, 2000.0f));

struct MotorCase {
    const char* name;
    // The sign gives the direction of turn.
    float target;  // deg/s
};

class HingeMotorTest : public PhysicsTest, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(HingeMotorTest, MotorTurnsTheBodyAtItsTargetVelocity) {
    GameObject& plate = BoxBody(rt, "Plate", Vec3(0, 5, 0), Vec3(2, 0.2f, 2), 50);
    // No connected body is set, so the plate is hinged to the world, which is also what holds it
    // at 5 m.
    auto& hinge = plate.AddComponent<eng::HingeJoint>();
    hinge.axis = Vec3(0, 1, 0);
    hinge.useMotor = true;
    hinge.motor.targetVelocity = GetParam().target;
    hinge.motor.force = 200;
    Simulate(2.0);
    // The body reports radians per second, while the motor and the hinge work in degrees.
    float spin = plate.GetComponent<eng::Rigidbody>()->angularVelocity().y * eng::kRad2Deg;
    EXPECT_NEAR(spin, GetParam().target, 0.5f);
    EXPECT_NEAR(hinge.velocity(), GetParam().target, 0.5f);
    float yaw0 = plate.transform().eulerAngles().y, angle0 = hinge.angle();
    Simulate(0.5);
    // DeltaAngle takes care of the wrap: the fast plate is near 180° when yaw0 is read and turns
    // another 45°, so plain subtraction could be off by 360.
    EXPECT_NEAR(eng::DeltaAngle(yaw0, plate.transform().eulerAngles().y), GetParam().target * 0.5f, 1.0f);
    EXPECT_NEAR(eng::DeltaAngle(angle0, hinge.angle()), GetParam().target * 0.5f, 1.0f);
    EXPECT_NEAR(plate.transform().position().y, 5.0f, 0.01f) << "the hinge holds it up";
    hinge.useMotor = false;
    // Drag slows the plate once the motor lets go; a motor still at work would hold it near its
    // target instead.
    plate.GetComponent<eng::Rigidbody>()->angularDrag = 5;
    Simulate(2.0);
    EXPECT_LT(std::abs(plate.GetComponent<eng::Rigidbody>()->angularVelocity().y * eng::kRad2Deg), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Targets, HingeMotorTest,
                         ::testing::Values(MotorCase{"left", 30}, MotorCase{"right", -30}, MotorCase{"fast", 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FreeSpinMotorDrivesButDoesNotBrake) {
    GameObject& plate = BoxBody(rt, "Plate", Vec3(0, 5, 0), Vec3(2, 0.2f, 2), 50);
    auto& hinge = plate.AddComponent<eng::HingeJoint>();
    hinge.axis = Vec3(0, 1, 0);
    hinge.useMotor = true;
    // Target 30 deg/s, force 200, free spin on.
    hinge.motor = eng::JointMotor{30, 200, true};
    // With no drag, the motor is the only thing left that could slow the plate.
    plate.GetComponent<eng::Rigidbody>()->angularDrag = 0;
    Step();
    // Three times the target. A braking motor would pull this down towards 30, whereas here more
    // than 80 must be left after a second.
    plate.GetComponent<eng::Rigidbody>()->SetAngularVelocity(Vec3(0, 90 * eng::kDeg2Rad, 0));
    Simulate(1.0);
    EXPECT_GT(hinge.velocity(), 80.0f);
}

TEST_F(PhysicsTest, JointGoesWithItsDestroyedConnectedBody) {
    Rope rope = MakeRope(rt, Vec3(0, 10, 0), 2.0f);
    Simulate(1.0);
    rt.Destroy(*rope.boom);
    // The boom goes at the end of the frame, so the joint's removal is looked for after a second
    // step.
    Step(2);
    EXPECT_EQ(rope.hook->GetComponent<eng::ConfigurableJoint>(), nullptr);
    float y = rope.hook->transform().position().y;
    Simulate(1.0);
    // A second of free fall is about 4.9 m; the hook's drag takes some of it, hence the lower bar
    // of 3.
    EXPECT_LT(rope.hook->transform().position().y, y - 3.0f) << "nothing holds the hook";
}

TEST_F(PhysicsTest, JointGoesWhenOnlyTheConnectedRigidbodyIsRemoved) {
    Rope rope = MakeRope(rt, Vec3(0, 10, 0), 2.0f);
    Simulate(1.0);
    // The boom object and its collider stay; losing the body alone must be enough to end the
    // joint.
    rope.boom->GetComponent<eng::Rigidbody>()->Destroy();
    Step(2);
    EXPECT_EQ(rope.hook->GetComponent<eng::ConfigurableJoint>(), nullptr);
}

TEST_F(PhysicsTest, HingeAddedAndDestroyedAtRunTime) {
    GameObject& hook = BoxBody(rt, "Hook", Vec3(0, 10, 0), Vec3(0.4f, 0.4f, 0.4f), 20);
    hook.GetComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject& cargo = BoxBody(rt, "Cargo", Vec3(0, 8, 0), Vec3(1, 1, 1), 50);
    // Both bodies are already being simulated when the hinge is added, which is the case under
    // test.
    Step();
    auto& hinge = cargo.AddComponent<eng::HingeJoint>();
    hinge.connectedBody = hook.GetComponent<eng::Rigidbody>();
    hinge.axis = Vec3(0, 1, 0);
    // The cargo is at 8, so the anchor is at 10, the hook's centre; that is why the connected
    // anchor comes out as zero.
    hinge.anchor = Vec3(0, 2, 0);
    Simulate(2.0);
    EXPECT_NEAR(cargo.transform().position().y, 8.0f, 0.02f);
    EXPECT_NEAR(hinge.connectedAnchor.y, 0.0f, 0.01f) << "configured from where the bodies stood";
    hinge.Destroy();
    Simulate(1.0);
    // From 8 m, one second of fall leads to about 3.1, so 4 is passed only if the hinge really let
    // go.
    EXPECT_LT(cargo.transform().position().y, 4.0f);
}

TEST_F(PhysicsTest, JointWithoutABodyOnItsObjectWaitsAndSaysSo) {
    GameObject& o = rt.CreateObject("Loose");
    o.AddComponent<eng::HingeJoint>();
    Simulate(0.5);
    // Half a second is some 25 steps, yet the message must appear once, not at each step.
    EXPECT_EQ(eng::Log::CapturedCount("HingeJoint on 'Loose' needs a Rigidbody on the same object"), 1);
    o.AddComponent<eng::BoxCollider>();
    // The joint was kept while it waited; it has to take hold now, or the object would fall almost
    // 5 m in the next second.
    o.AddComponent<eng::Rigidbody>();
    Simulate(1.0);
    EXPECT_NEAR(o.transform().position().y, 0.0f, 0.01f) << "hinged to the world once it has a body";
}

TEST_F(PhysicsTest, TrailerJointLimitsYawLocksTiltAndFollowsTheTow) {
    GameObject& tow = BoxBody(rt, "Tow", Vec3(0, 5, 0), Vec3(1, 1, 1), 1000);
    tow.GetComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject& trailer = BoxBody(rt, "Trailer", Vec3(0, 5, -3), Vec3(1, 1, 4), 500);
    auto& trb = *trailer.GetComponent<eng::Rigidbody>();
    // Without gravity, any tilt comes from the torque applied below.
    trb.useGravity = false;
    auto& j = trailer.AddComponent<eng::ConfigurableJoint>();
    j.connectedBody = tow.GetComponent<eng::Rigidbody>();
    j.anchor = Vec3(0, 0, 2.5f);
    j.xMotion = j.yMotion = j.zMotion = ConfigurableJointMotion::Locked;
    // Only y is given a limit of its own. X and z keep their default limits, which the checks
    // under 1° expect to act almost like a lock.
    j.angularXMotion = j.angularYMotion = j.angularZMotion = ConfigurableJointMotion::Limited;
    j.angularYLimit.limit = 100;
    Step();
    // The trailer's anchor is at -3 + 2.5 = -0.5 in the world, and the tow stands at z = 0, so the
    // same point is -0.5 in the tow's space.
    EXPECT_NEAR(j.connectedAnchor.z, -0.5f, 1e-3f) << "configured from where the bodies stood";
    auto hitchGap = [&] {
        return eng::Distance(trailer.transform().TransformPoint(j.anchor),
                             tow.transform().TransformPoint(j.connectedAnchor));
    };
    for (int i = 0; i < 150; ++i) {
        // Applied again before each step, so the trailer is still being pressed against its yaw
        // limit when the angles are read.
        trb.AddTorque(Vec3(3000, 20000, 0));  // swing it round, and try to tip it
        Step();
    }
    // The yaw relative to the tow, taken by the short way round, so the sign depends only on the
    // direction of swing.
    float yaw = eng::DeltaAngle(tow.transform().eulerAngles().y, trailer.transform().eulerAngles().y);
    EXPECT_GT(std::abs(yaw), 95.0f) << "limited, not locked";
    EXPECT_LT(std::abs(yaw), 101.0f);
    // Euler angles may read 359.5 for a tilt of half a degree the other way; bringing them to ±180
    // makes that -0.5.
    EXPECT_LT(std::abs(eng::SignedAngle180(trailer.transform().eulerAngles().z)), 1.0f);
    EXPECT_LT(std::abs(eng::SignedAngle180(trailer.transform().eulerAngles().x)), 1.0f);
    EXPECT_LT(hitchGap(), 0.02f);
    for (int i = 0; i < 50; ++i) {
        // 0.04 m a step is 2 m/s, so the tow covers 2 m while the trailer is still swung round.
        // The gap may be larger than at rest, but only by about one step of travel.
        tow.transform().SetPosition(Vec3(0, 5, 0.04f * float(i + 1)));
        Step();
    }
    EXPECT_LT(hitchGap(), 0.05f) << "the hitch follows the moving tow";
}

}  // namespace
}  // namespace physics_tests
