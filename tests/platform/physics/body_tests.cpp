// Rigid bodies: falling and resting, kinematic and frozen bodies, bodies added and
// removed at run time, constant force, bad input and determinism.

#include <cmath>
#include <limits>

#include "tests/platform/physics/physics_fixture.h"

namespace physics_tests {
namespace {

struct RestCase {
    const char* name;
    void (*add)(GameObject&);
    float restHeight;  // of the object's origin above the ground
};

// The expected height is half of the shape's vertical extent: 2 / 2 = 1 for the box, and the
// radius for the others. The lying shapes use sizes that differ by direction, so an ignored axis
// would show: upright, the capsule would rest at 1.5 and the cylinder at 0.5.
const RestCase kRestCases[] = {
    {"box", [](GameObject& o) { o.AddComponent<eng::BoxCollider>().size = Vec3(1, 2, 1); }, 1.0f},
    {"sphere", [](GameObject& o) { o.AddComponent<eng::SphereCollider>().radius = 0.75f; }, 0.75f},
    {"capsule",
     [](GameObject& o) {
         auto& c = o.AddComponent<eng::CapsuleCollider>();
         c.radius = 0.5f;
         c.height = 3.0f;
         c.direction = 2;  // lying along z
     },
     0.5f},
    {"cylinder",
     [](GameObject& o) {
         auto& c = o.AddComponent<eng::CylinderCollider>();
         c.radius = 0.6f;
         c.height = 1.0f;
         c.axis = 0;  // lying along x
     },
     0.6f},
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, FallsAndRestsOnTheGround) {
    Ground(rt);
    GameObject& o = rt.CreateObject("Body");
    o.transform().SetPosition(Vec3(0, 5, 0));
    GetParam().add(o);
    auto& rb = o.AddComponent<eng::Rigidbody>();
    // Ten steps of 0.02 s reach a speed of about 0.2 * 9.81 = 1.96 downwards and a fall of about
    // 0.2, well past both limits below.
    Step(10);
    EXPECT_LT(o.transform().position().y, 5.0f - 0.1f) << "it falls";
    EXPECT_LT(rb.velocity().y, -1.0f);
    // Leaves time to land and come to rest, which the final speed check depends on.
    Simulate(4.0);
    EXPECT_NEAR(o.transform().position().y, GetParam().restHeight, 0.05f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestTest, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BoxGroundHasItsTopFaceAtTheObjectAndEndsAtItsEdge) {
    GameObject& ground = rt.CreateObject("Yard");
    ground.transform().SetPosition(Vec3(0, 2, 0));
    auto& g = ground.AddComponent<eng::GroundCollider>();
    // size matters only with the plane switched off; the yard then ends 5 from its centre, between
    // the two boxes at x = 0 and x = 8.
    g.infinitePlane = false;
    g.size = Vec3(10, 1, 10);
    GameObject& on = BoxBody(rt, "On", Vec3(0, 5, 0), Vec3(1, 1, 1), 1);
    GameObject& off = BoxBody(rt, "Off", Vec3(8, 5, 0), Vec3(1, 1, 1), 1);
    Simulate(3.0);
    // The top face lies at the object's own height of 2, and half of the unit box adds 0.5.
    EXPECT_NEAR(on.transform().position().y, 2.5f, 0.05f);
    EXPECT_LT(off.transform().position().y, -5.0f) << "past the yard's edge it falls";
    eng::Bounds b = g.bounds();
    EXPECT_NEAR(b.max().y, 2.0f, 1e-3f);
    // The thickness of 1 extends downwards from the object and is not centred on it.
    EXPECT_NEAR(b.min().y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.size.x, 10.0f, 1e-3f);
    eng::Bounds part = on.GetComponent<eng::BoxCollider>()->bounds();
    EXPECT_NEAR(part.center.y, on.transform().position().y, 1e-3f) << "a body's part follows the body";
}

TEST_F(PhysicsTest, ChildCollidersArePartsOfTheBody) {
    Ground(rt);
    GameObject& o = rt.CreateObject("Body");
    o.transform().SetPosition(Vec3(0, 3, 0));
    GameObject& foot = o.CreateChild("Foot");
    foot.transform().SetLocalPosition(Vec3(0, -1, 0));
    foot.AddComponent<eng::BoxCollider>().size = Vec3(2, 0.5f, 2);
    // The body sits on the parent, which has no collider of its own; the one on the child is
    // attached to it.
    o.AddComponent<eng::Rigidbody>();
    Simulate(3.0);
    EXPECT_EQ(foot.GetComponent<eng::BoxCollider>()->attachedRigidbody(), o.GetComponent<eng::Rigidbody>());
    // The box centre is 1 below the origin and its half height is 0.25, which makes 1.25.
    EXPECT_NEAR(o.transform().position().y, 1.25f, 0.05f) << "the body rests on its child's box";
    EXPECT_NEAR(foot.transform().localPosition().y, -1.0f, 1e-5f);
}

TEST_F(PhysicsTest, RemovedBodyLeavesItsColliderStatic) {
    GameObject& shelf = BoxBody(rt, "Shelf", Vec3(0, 2, 0), Vec3(4, 0.2f, 4), 10);
    // Gives the shelf a step as a falling body, so the test covers removal of a body that is
    // already simulated. The drop is only millimetres, and the 0.02 tolerance below allows for it.
    Step();
    shelf.GetComponent<eng::Rigidbody>()->Destroy();
    GameObject& box = BoxBody(rt, "Box", Vec3(0, 4, 0), Vec3(1, 1, 1), 1);
    Simulate(3.0);
    EXPECT_NEAR(shelf.transform().position().y, 2.0f, 0.02f) << "no body: it no longer falls";
    // Shelf centre 2, plus half its thickness 0.1, plus half the box 0.5.
    EXPECT_NEAR(box.transform().position().y, 2.6f, 0.05f) << "the box lands on the static shelf";
    EXPECT_EQ(shelf.GetComponent<eng::BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, BodyAddedAtRunTimePicksUpItsColliders) {
    Ground(rt);
    GameObject& o = StaticBox(rt, "Crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
    Simulate(0.5);
    // A collider without a body is static, so half a second of gravity has not moved it.
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-5f);
    // The collider is already in the world here and has to change from static to part of the new
    // body.
    o.AddComponent<eng::Rigidbody>().mass = 50;
    Simulate(3.0);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);
}

struct HoldCase {
    const char* name;
    // Applied to a body that has just been created, before the first step.
    void (*setup)(eng::Rigidbody&);
};

const HoldCase kHoldCases[] = {
    {"kinematic", [](eng::Rigidbody& rb) { rb.isKinematic = true; }},
    {"freeze_all", [](eng::Rigidbody& rb) { rb.constraints = eng::RigidbodyConstraints::FreezeAll; }},
};

class HoldTest : public PhysicsTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, HoldsTheBodyWhereItStandsWhenHit) {
    Ground(rt);
    GameObject& held = BoxBody(rt, "Held", Vec3(0, 3, 0), Vec3(1, 1, 1), 5);
    // A tilted start makes an unwanted turn visible, and also one that resets the rotation to
    // identity.
    Quat start = eng::Euler(10, 20, 0);
    held.transform().SetRotation(start);
    GetParam().setup(*held.GetComponent<eng::Rigidbody>());
    GameObject& ball = rt.CreateObject("Ball");
    ball.transform().SetPosition(Vec3(0.2f, 6, 0));
    ball.AddComponent<eng::SphereCollider>().radius = 0.3f;
    ball.AddComponent<eng::Rigidbody>().mass = 20;
    Simulate(3.0);
    EXPECT_LT(eng::Distance(held.transform().position(), Vec3(0, 3, 0)), 1e-3f);
    EXPECT_LT(eng::AngleBetween(held.transform().rotation(), start), 0.1f);
    Vec3 b = ball.transform().position();
    // Where the ball ends up is left open. It passes if it lies above the held box or at least 0.6
    // to the side; straight below the box would mean that it went through.
    EXPECT_TRUE(b.y > 3.2f || glm::length(Vec3(b.x, 0, b.z)) > 0.6f)
        << "the ball rests on the held body or rolled off it, not through it";
}

INSTANTIATE_TEST_SUITE_P(Modes, HoldTest, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FreezePositionYKeepsHeightButLetsItSlide) {
    GameObject& o = BoxBody(rt, "Puck", Vec3(0, 3, 0), Vec3(1, 1, 1), 1);
    auto& rb = *o.GetComponent<eng::Rigidbody>();
    // There is no ground in this test, so only the constraint keeps the puck from falling.
    rb.constraints = eng::RigidbodyConstraints::FreezePositionY;
    rb.SetVelocity(Vec3(2, 0, 0));
    Simulate(1.0);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-4f);
    // Two units per second for one second, with no drag or friction to slow it.
    EXPECT_NEAR(o.transform().position().x, 2.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsMovePositionAndPushes) {
    Ground(rt);
    GameObject& pusher = BoxBody(rt, "Pusher", Vec3(-3, 0.5f, 0), Vec3(1, 1, 1), 1);
    pusher.GetComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject& crate = BoxBody(rt, "Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 1);
    Simulate(0.5);
    for (int i = 0; i < 100; ++i) {
        // Moves the target by 0.04 per step, so the pusher travels 4 units in 100 steps, from -3
        // to 1. The target is set anew before each step.
        pusher.GetComponent<eng::Rigidbody>()->MovePosition(Vec3(-3 + 0.04f * float(i + 1), 0.5f, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    // The crate starts at 0 and both boxes are one unit wide, so with the pusher at 1 it can only
    // be past 1.3 by having been pushed.
    EXPECT_GT(crate.transform().position().x, 1.3f) << "the crate was pushed ahead";
}

TEST_F(PhysicsTest, ConstantForceAgainstGravityHoldsABodyInTheAir) {
    GameObject& o = BoxBody(rt, "Balloon", Vec3(0, 5, 0), Vec3(1, 1, 1), 2);
    // Weight is mass times gravity, 2 * 9.81, so the two forces cancel. The second body has the
    // same mass but no force and shows that gravity is acting.
    o.AddComponent<eng::ConstantForce>().force = Vec3(0, 2 * 9.81f, 0);
    GameObject& control = BoxBody(rt, "Stone", Vec3(5, 5, 0), Vec3(1, 1, 1), 2);
    Simulate(2.0);
    EXPECT_NEAR(o.transform().position().y, 5.0f, 1e-3f);
    EXPECT_LT(control.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, DragSlowsABody) {
    GameObject& o = BoxBody(rt, "Drifter", Vec3(0, 0, 0), Vec3(1, 1, 1), 1);
    auto& rb = *o.GetComponent<eng::Rigidbody>();
    // Leaves drag as the only influence on the speed.
    rb.useGravity = false;
    rb.drag = 1.0f;
    rb.SetVelocity(Vec3(10, 0, 0));
    Simulate(1.0);
    // 50 steps of 1 / (1 + 0.02)
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);
}

TEST_F(PhysicsTest, MassOfZeroOrBelowIsRefusedAndTakenAsOne) {
    for (float bad : {0.0f, -5.0f}) {
        GameObject& o = BoxBody(rt, "Bad", Vec3(0, 10, 0), Vec3(1, 1, 1), bad);
        Step();
        // The correction is written back to the field, so later readers see the mass that is
        // really in use.
        EXPECT_EQ(o.GetComponent<eng::Rigidbody>()->mass, 1.0f);
    }
    // One entry for each of the two bad bodies.
    EXPECT_EQ(eng::Log::CapturedCount("refused: a mass must be above 0; taken as 1"), 2);
}

TEST_F(PhysicsTest, NonFiniteVelocityIsRefused) {
    GameObject& o = BoxBody(rt, "Body", Vec3(0, 10, 0), Vec3(1, 1, 1), 1);
    auto& rb = *o.GetComponent<eng::Rigidbody>();
    // Gives the body a finite state first, which the refused calls must leave finite.
    Step();
    rb.SetVelocity(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    rb.AddForce(Vec3(0, std::numeric_limits<float>::infinity(), 0));
    // The force could only do harm once a step applies it, so the finite checks come after this
    // one.
    Step();
    EXPECT_TRUE(eng::Log::CapturedContains("velocity on 'Body' refused"));
    EXPECT_TRUE(eng::Log::CapturedContains("force on 'Body' refused"));
    EXPECT_TRUE(std::isfinite(rb.velocity().x) && std::isfinite(rb.velocity().y));
    EXPECT_TRUE(std::isfinite(o.transform().position().y));
}

TEST_F(PhysicsTest, NonFinitePoseIsResetToTheLastGoodOneAndPoisonsNothingElse) {
    Ground(rt);
    GameObject& a = BoxBody(rt, "A", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 1);
    GameObject& b = BoxBody(rt, "B", Vec3(0, 1.5f, 0), Vec3(1, 1, 1), 1);  // resting on A
    Simulate(1.0);
    // The settled position of A, to which it has to return after the bad pose.
    Vec3 before = a.transform().position();
    // B touches A, so a NaN that got into the solver could spread to B through the contact.
    a.transform().SetPosition(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    Simulate(1.0);
    EXPECT_TRUE(eng::Log::CapturedContains("rigid body 'A' reached a non-finite position or velocity"));
    EXPECT_LT(eng::Distance(a.transform().position(), before), 0.01f);
    EXPECT_NEAR(b.transform().position().y, 1.5f, 0.05f);
    EXPECT_TRUE(std::isfinite(b.GetComponent<eng::Rigidbody>()->velocity().y));
}

// A small pile of boxes knocked over by a ball; returns every body's final pose.
std::vector<float> PileRun() {
    // A fresh runtime and physics world for each run, so no state carries over from the one
    // before.
    eng::Runtime rt;
    eng::PhysicsWorld physics;
    physics.Attach(rt);
    Ground(rt);
    std::vector<GameObject*> all;
    // Stacks the boxes at heights 0.5 to 5.5 and shifts every second one by 0.1 in x, so the pile
    // is slightly uneven from the start.
    for (int i = 0; i < 6; ++i)
        all.push_back(&BoxBody(rt, "Box", Vec3(0.1f * float(i % 2), 0.5f + float(i), 0), Vec3(1, 1, 1), 1));
    GameObject& ball = BoxBody(rt, "Ball", Vec3(-6, 2, 0), Vec3(0.5f, 0.5f, 0.5f), 5);
    // The small sideways part keeps the collision from staying in one plane.
    ball.GetComponent<eng::Rigidbody>()->SetVelocity(Vec3(12, 0, 0.5f));
    all.push_back(&ball);
    rt.Simulate(3.0);
    std::vector<float> out;
    for (GameObject* o : all) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        // Seven values per body, so the x of body i is at index 7 * i; the last check of the test
        // below relies on this.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, SameSceneAndInputsGiveTheSamePoses) {
    // This test has no fixture and has to silence the log output itself.
    eng::Log::SetStderr(false);
    std::vector<float> first = PileRun();
    std::vector<float> second = PileRun();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly on purpose: a tolerance would hide small differences that grow over a
    // longer run.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
    // Indexes 0 and 7 are the x of the two lowest boxes, which start at 0 and 0.1. A sum above 0.3
    // means they moved, so the equality was not reached by a pile that stood still.
    EXPECT_GT(std::abs(first[0]) + std::abs(first[7]), 0.3f) << "the pile was knocked over";
}

}  // namespace
}  // namespace physics_tests
