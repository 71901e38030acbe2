// Trigger enter/stay/exit and collision start/end, the layer collision matrix.

#include "tests/platform/physics/physics_fixture.h"

namespace physics_tests {
namespace {

// Counts events and the step of the first enter and of the exit.
class StepLog : public EventLog {
    ENG_COMPONENT(StepLog)
public:
    // The -1 marks "not yet". Both marks are read off the same step counter, so their difference
    // is a length of time in steps, whatever step the overlap began at.
    int step = 0, enterStep = -1, exitStep = -1;
    void OnPhysicsStep() override { ++step; }
    void OnTriggerEnter(eng::Component& other) override {
        EventLog::OnTriggerEnter(other);
        // Holds the first enter only, while exitStep takes the latest exit; with a single pass
        // through the zone they bracket the whole overlap.
        if (enterStep < 0) enterStep = step;
    }
    void OnTriggerExit(eng::Component& other) override {
        EventLog::OnTriggerExit(other);
        exitStep = step;
    }
};

// With gravity off, the ball flies in a straight line at the given velocity, so the time it meets
// a zone follows from distance over speed.
GameObject& Ball(eng::Runtime& rt, Vec3 at, Vec3 velocity, float radius = 0.25f) {
    GameObject& b = rt.CreateObject("Ball");
    b.tag = "Cargo";
    b.transform().SetPosition(at);
    b.AddComponent<eng::SphereCollider>().radius = radius;
    auto& rb = b.AddComponent<eng::Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity(velocity);
    return b;
}

TEST_F(PhysicsTest, TriggerSeesEnterOnceStayEveryStepInsideAndExitOnce) {
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    auto& zoneLog = zone.AddComponent<StepLog>();
    // The ball touches the zone when its centre is at x = -1.25 (zone face at -1, radius 0.25) and
    // leaves at 1.25. That is 3.75 m and 6.25 m of flight, or 0.75 s and 1.25 s, well within the 2
    // s run.
    GameObject& ball = Ball(rt, Vec3(-5, 0, 0), Vec3(5, 0, 0));
    auto& ballLog = ball.AddComponent<StepLog>();
    Simulate(2.0);
    for (StepLog* log : {&zoneLog, &ballLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        // The step of the enter already brings a stay and the step of the exit brings none: an
        // enter on step 38 and an exit on step 63 make 25 stays.
        EXPECT_EQ(log->stays, log->exitStep - log->enterStep) << "one stay per step from enter up to exit";
        // The 0.5 s inside is 25 steps of 0.02 s; the margin of 2 covers where the steps fall
        // relative to the two faces.
        EXPECT_NEAR(log->stays, 25, 2) << "2.5 m of overlap at 5 m/s";
    }
    ASSERT_EQ(zoneLog.otherNames.size(), 1u);
    EXPECT_EQ(zoneLog.otherNames[0], "Ball");
    EXPECT_EQ(ballLog.otherNames[0], "Zone");
}

struct LeaveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture; all they need comes
    // in through the arguments.
    void (*leave)(eng::Runtime&, GameObject& inside);
};

// Each row takes the object or its collider out of the zone without moving it, so the exit can't
// come from a change of position. A new row needs a name of its own, since the name becomes part
// of the test's name.
const LeaveCase kLeaveCases[] = {
    {"object_destroyed", [](eng::Runtime& rt, GameObject& o) { rt.Destroy(o); }},
    {"object_deactivated", [](eng::Runtime&, GameObject& o) { o.SetActive(false); }},
    {"parent_destroyed", [](eng::Runtime& rt, GameObject& o) { rt.Destroy(*o.parent()); }},
    {"collider_destroyed", [](eng::Runtime&, GameObject& o) { o.GetComponent<eng::SphereCollider>()->Destroy(); }},
    {"collider_disabled",
     [](eng::Runtime&, GameObject& o) { o.GetComponent<eng::SphereCollider>()->SetEnabled(false); }},
};

class LeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ExitFiresOnceWhenTheObjectInsideGoes) {
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto& log = zone.AddComponent<EventLog>();
    // The parent exists for the parent_destroyed row, which destroys whatever parent() returns.
    GameObject& holder = rt.CreateObject("Holder");
    GameObject& inside = holder.CreateChild("Inside");
    inside.AddComponent<eng::SphereCollider>().radius = 0.5f;
    // The body is needed for the zone to notice the sphere, as triggers pass over static
    // colliders; kinematic keeps it at the centre without falling.
    inside.AddComponent<eng::Rigidbody>().isKinematic = true;
    Step(5);
    ASSERT_EQ(log.enters, 1);
    // Five steps give five stays, the first of them in the same step as the enter.
    ASSERT_EQ(log.stays, 5);
    GetParam().leave(rt, inside);
    Step(5);  // a destroyed object goes at the end of the frame it was destroyed in
    EXPECT_EQ(log.exits, 1);
    // Five stays so far and at most one more, for a way of leaving that takes hold only after a
    // step has run.
    EXPECT_LE(log.stays, 6);
    // The count is taken after the exit, so the next five steps show whether the pair is really
    // forgotten or still reports.
    int stays = log.stays;
    Step(5);
    EXPECT_EQ(log.stays, stays) << "no stay after the exit";
    EXPECT_EQ(log.exits, 1);
    EXPECT_EQ(log.enters, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerIgnoresStaticColliders) {
    Ground(rt);
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);  // half under the ground
    // The kerb spans 0.5 to 1.5 in x and z, wholly inside the zone's ±2, so the silence is not for
    // lack of overlap.
    StaticBox(rt, "Kerb", Vec3(1, 0, 1), Vec3(1, 1, 1));
    auto& log = zone.AddComponent<EventLog>();
    Simulate(1.0);
    EXPECT_EQ(log.enters, 0);
    EXPECT_EQ(log.stays, 0);
}

TEST_F(PhysicsTest, TriggerCountsOnlyRealOverlapNotBoundingBoxes) {
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    auto& log = zone.AddComponent<EventLog>();
    // The zone's nearest edge runs through (1, 0, 1), and 0.4 m off in x and in z makes 0.57 m,
    // more than the radius of 0.5. The ball's bounding box starts at 0.9 and so does reach into
    // the zone.
    GameObject& ball = Ball(rt, Vec3(1.4f, 0, 1.4f), Vec3(0.0f), 0.5f);  // boxes overlap, shapes do not
    ball.GetComponent<eng::Rigidbody>()->isKinematic = true;
    Simulate(0.5);
    EXPECT_EQ(log.enters, 0);
    // Now 0.2 m off on both axes: 0.28 m from the edge, less than the radius, so the shapes meet.
    ball.transform().SetPosition(Vec3(1.2f, 0, 1.2f));
    Simulate(0.5);
    EXPECT_EQ(log.enters, 1);
}

// A turned trigger box and a kinematic box beside it: they meet only where the shapes overlap.
struct BoxOverlapCase {
    const char* name;
    Vec3 zoneTurn;  // degrees about x, y and z of the zone (a 2 m cube at the origin), applied z, x, y
    Vec3 at;        // the 1 m box's centre
    Vec3 boxTurn;
    // The exact number of enters expected: 0 for apart, 1 for overlapping.
    int enters;
};

// In a quaternion product the right-hand factor acts first, hence z, then x, then y. Swapping the
// factors would change the poses the edge rows depend on.
eng::Quat Turn(Vec3 deg) {
    return eng::AngleAxis(deg.y, Vec3(0, 1, 0)) * eng::AngleAxis(deg.x, Vec3(1, 0, 0)) *
           eng::AngleAxis(deg.z, Vec3(0, 0, 1));
}

// For the first two rows measure along the diagonal between x and z, where the turned zone's face
// is 1 m out. The box's near corner lies at 1.3 × 1.41 - 0.71 = 1.13 in corner_gap, just clear,
// and at 0.9 × 1.41 - 0.71 = 0.57 in face_overlap, inside. The two edge rows share their turns and
// direction; only the distance drops, from 2.24 m to 1.90 m.
const BoxOverlapCase kBoxOverlaps[] = {
    // Turned 45° about y, the zone's corners reach 1.41 along x and z; the box stands in the
    // corner between them, inside the zone's bounding box.
    {"corner_gap", {0, 45, 0}, {1.3f, 0, 1.3f}, {0, 0, 0}, 0},
    {"face_overlap", {0, 45, 0}, {0.9f, 0, 0.9f}, {0, 0, 0}, 1},
    // Both turned on every axis: 0.1 m apart along an axis across an edge of each, while every
    // face axis and the bounding boxes overlap; nearer, the edges cross.
    {"edges_apart", {45, 75, 30}, {1.0f, 2.0f, 0}, {15, 0, 30}, 0},
    {"edges_crossing", {45, 75, 30}, {0.85f, 1.7f, 0}, {15, 0, 30}, 1},
    {"inside", {0, 30, 0}, {0.2f, 0.1f, 0}, {10, 20, 30}, 1},
};

class BoxOverlapTest : public PhysicsTest, public ::testing::WithParamInterface<BoxOverlapCase> {};

TEST_P(BoxOverlapTest, TriggerBoxMeetsABoxOnlyWhereTheyOverlap) {
    const BoxOverlapCase& c = GetParam();
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    // Both turns are set before the first step, so the unturned poses are never simulated and
    // can't add an enter.
    zone.transform().SetLocalRotation(Turn(c.zoneTurn));
    auto& log = zone.AddComponent<EventLog>();
    GameObject& box = BoxBody(rt, "Box", c.at, Vec3(1, 1, 1), 1);
    box.transform().SetLocalRotation(Turn(c.boxTurn));
    box.GetComponent<eng::Rigidbody>()->isKinematic = true;
    Simulate(0.2);
    EXPECT_EQ(log.enters, c.enters);
    // The number of stays depends on the length of the run, so only their presence is compared.
    EXPECT_EQ(log.stays > 0, c.enters > 0);
}
INSTANTIATE_TEST_SUITE_P(Shapes, BoxOverlapTest, ::testing::ValuesIn(kBoxOverlaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerMovedByCodeFindsAResitingBody) {
    Ground(rt);
    GameObject& crate = BoxBody(rt, "Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 1);
    Simulate(3.0);
    // An assertion rather than an expectation: with the crate still awake, the rest would not test
    // what it is for.
    ASSERT_TRUE(crate.GetComponent<eng::Rigidbody>()->IsSleeping()) << "the crate has gone to sleep";
    // Starts 10 m away, so the enter further down can come only from the move.
    GameObject& zone = StaticBox(rt, "Zone", Vec3(10, 0.5f, 0), Vec3(2, 2, 2), true);
    auto& log = zone.AddComponent<EventLog>();
    Simulate(0.5);
    EXPECT_EQ(log.enters, 0);
    // Neither side moves by physics here: the zone has no body and the crate sleeps. The changed
    // transform alone has to bring the pair to light.
    zone.transform().SetPosition(Vec3(0, 0.5f, 0));
    Simulate(0.5);
    EXPECT_EQ(log.enters, 1);
}

TEST_F(PhysicsTest, TriggerOnAMovingBodyTravelsWithIt) {
    GameObject& gate = StaticBox(rt, "Gate", Vec3(0, 0, 10), Vec3(4, 4, 0.5f), true);
    auto& log = gate.AddComponent<EventLog>();
    GameObject& car = BoxBody(rt, "Car", Vec3(0, 0, 0), Vec3(1, 1, 1), 100);
    GameObject& nose = car.CreateChild("Nose");
    nose.tag = "Front";
    nose.transform().SetLocalPosition(Vec3(0, 0, 1));
    auto& noseBox = nose.AddComponent<eng::BoxCollider>();
    noseBox.isTrigger = true;
    noseBox.size = Vec3(0.5f, 0.5f, 0.5f);
    auto& rb = *car.GetComponent<eng::Rigidbody>();
    // With gravity on, the car would drop about 17 m in 1.9 s and miss the gate.
    rb.useGravity = false;
    rb.SetVelocity(Vec3(0, 0, 5));
    // The gate's near face is at z = 9.75. The nose's front starts at 1.25 and gets there after
    // 8.5 m, or 1.7 s; the car's front starts at 0.5 and needs 9.25 m, or 1.85 s.
    Simulate(1.9);  // the nose reaches the gate a little before the body does
    // The child has no Rigidbody of its own, so its collider belongs to the one on the parent.
    EXPECT_EQ(noseBox.attachedRigidbody(), &rb);
    // The car's own box may have entered as well by now, so the count has only a lower bound; the
    // first name tells who came first.
    ASSERT_GE(log.enters, 1);
    EXPECT_EQ(log.otherNames[0], "Nose");
}

TEST_F(PhysicsTest, CollisionStartsOnceOnLandingAndEndsWhenLifted) {
    GameObject& ground = Ground(rt);
    ground.tag = "Platform";
    GameObject& box = BoxBody(rt, "Box", Vec3(0, 2, 0), Vec3(1, 1, 1), 1);
    auto& boxLog = box.AddComponent<EventLog>();
    auto& groundLog = ground.AddComponent<EventLog>();
    Simulate(3.0);
    EXPECT_EQ(boxLog.starts, 1);
    // Resting contact must not flicker: an end here would mean the landing was reported as several
    // collisions.
    EXPECT_EQ(boxLog.ends, 0);
    ASSERT_EQ(boxLog.otherNames.size(), 1u);
    EXPECT_EQ(boxLog.otherNames[0], "Ground");
    EXPECT_EQ(groundLog.starts, 1);
    EXPECT_EQ(groundLog.otherNames[0], "Box");
    // Lifted by code, not by a force, so the end has to come from the contact being gone. Three
    // steps are 0.06 s, far too short to fall back and start a second collision.
    box.transform().SetPosition(Vec3(0, 5, 0));
    Step(3);
    EXPECT_EQ(boxLog.ends, 1);
    EXPECT_EQ(groundLog.ends, 1);
}

// Keeps the relative speed of the first collision it hears of.
class ImpactLog : public eng::Component {
    ENG_COMPONENT(ImpactLog)
public:
    float speed = -1;
    Vec3 normal{0.0f};
    void OnCollisionStart(const eng::Collision& c) override {
        // A negative speed means nothing has been heard yet; a later bounce, being slower, must
        // not replace the first impact.
        if (speed >= 0) return;
        speed = glm::length(c.relativeVelocity);
        normal = c.normal;
    }
};

TEST_F(PhysicsTest, CollisionReportsTheImpactSpeedAndNormal) {
    Ground(rt);
    GameObject& box = BoxBody(rt, "Box", Vec3(0, 5.5f, 0), Vec3(1, 1, 1), 1);  // falls 5 m: about 9.9 m/s
    auto& impact = box.AddComponent<ImpactLog>();
    Simulate(2.0);
    // Gravity adds about 0.2 m/s a step, so the margin allows for a contact found a few steps
    // early or late.
    EXPECT_NEAR(impact.speed, 9.9f, 0.6f);
    // Only the axis is checked; the sign would depend on which of the two bodies the normal points
    // away from.
    EXPECT_NEAR(std::abs(impact.normal.y), 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, CollisionEventsReachTheBodyFromItsChildColliders) {
    Ground(rt);
    GameObject& hook = rt.CreateObject("Hook");
    hook.transform().SetPosition(Vec3(0, 2, 0));
    hook.AddComponent<eng::Rigidbody>();
    // The log sits on the object with the body, while the collider is on the child, so the event
    // has to be passed up to be counted.
    auto& log = hook.AddComponent<EventLog>();
    hook.CreateChild("Claw").AddComponent<eng::BoxCollider>();
    Simulate(2.0);
    EXPECT_EQ(log.starts, 1);
}

// A kinematic box moved by code through something: which meetings are events.
struct KinematicMeetCase {
    const char* name;
    // The lambdas spell out the GameObject& return type: left to deduction they would return by
    // value and not convert to this pointer.
    GameObject& (*build)(eng::Runtime& rt);
    bool collision, trigger;
};

// All rows stand at (0, 3, 0), in the mover's path. The two kinematic rows differ only in
// isTrigger, which is what turns silence into an enter.
const KinematicMeetCase kKinematicMeets[] = {
    {"dynamic_body", [](eng::Runtime& rt) -> GameObject& {
         GameObject& o = BoxBody(rt, "Other", Vec3(0, 3, 0), Vec3(1, 1, 1), 1);
         // Without gravity it still hangs at a height of 3 m when the mover arrives.
         o.GetComponent<eng::Rigidbody>()->useGravity = false;
         return o;
     }, true, false},
    {"static_trigger", [](eng::Runtime& rt) -> GameObject& { return StaticBox(rt, "Other", Vec3(0, 3, 0), Vec3(2, 2, 2), true); },
     false, true},
    {"static_box", [](eng::Runtime& rt) -> GameObject& { return StaticBox(rt, "Other", Vec3(0, 3, 0), Vec3(2, 2, 2)); },
     false, false},
    {"kinematic_box", [](eng::Runtime& rt) -> GameObject& {
         GameObject& o = BoxBody(rt, "Other", Vec3(0, 3, 0), Vec3(1, 1, 1), 1);
         o.GetComponent<eng::Rigidbody>()->isKinematic = true;
         return o;
     }, false, false},
    {"trigger_on_a_kinematic_body", [](eng::Runtime& rt) -> GameObject& {
         GameObject& o = BoxBody(rt, "Other", Vec3(0, 3, 0), Vec3(1, 1, 1), 1);
         o.GetComponent<eng::Rigidbody>()->isKinematic = true;
         o.GetComponent<eng::BoxCollider>()->isTrigger = true;
         return o;
     }, false, true},
};

class KinematicMeetTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicMeetCase> {};

TEST_P(KinematicMeetTest, OnlyADynamicBodyOrATriggerMakesAnEvent) {
    GetParam().build(rt);
    GameObject& mover = BoxBody(rt, "Mover", Vec3(-4, 3, 0), Vec3(1, 1, 1), 1);
    mover.GetComponent<eng::Rigidbody>()->isKinematic = true;
    auto& log = mover.AddComponent<EventLog>();
    for (int i = 0; i < 40; ++i) {
        // Runs from x = -4 to 3.8 in steps of 0.2 m. A 1 m box at the origin is touched at x = -1,
        // on step 15, and passed by x = 1, so the mover goes right through.
        mover.transform().SetPosition(Vec3(-4 + 0.2f * float(i), 3, 0));
        Step();
    }
    // Checks whether events came, not how many, since a pushed body may be met more than once.
    EXPECT_EQ(log.starts > 0, GetParam().collision);
    EXPECT_EQ(log.enters > 0, GetParam().trigger);
}
INSTANTIATE_TEST_SUITE_P(Meets, KinematicMeetTest, ::testing::ValuesIn(kKinematicMeets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AKinematicBodyMadeDynamicLandsOnAStaticBox) {
    StaticBox(rt, "Table", Vec3(0, 0, 0), Vec3(4, 1, 4));
    // The table's top is at 0.5 and the box's underside too, so they touch from the start.
    GameObject& box = BoxBody(rt, "Box", Vec3(0, 1.0f, 0), Vec3(1, 1, 1), 1);
    auto& rb = *box.GetComponent<eng::Rigidbody>();
    rb.isKinematic = true;
    auto& log = box.AddComponent<EventLog>();
    Simulate(0.5);
    EXPECT_EQ(log.starts, 0) << "resting kinematic: no event";
    // Nothing moves at the switch: a touching pair that made no event so far has to become a real
    // contact, or the box would sink through the table.
    rb.isKinematic = false;
    Simulate(1.0);
    EXPECT_EQ(log.starts, 1) << "dynamic now: the table holds it";
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughEachOther) {
    Ground(rt, 0, 10);
    GameObject& ghost = BoxBody(rt, "Ghost", Vec3(0, 2, 0), Vec3(1, 1, 1), 1);
    ghost.SetLayer(9);
    GameObject& solid = BoxBody(rt, "Solid", Vec3(3, 2, 0), Vec3(1, 1, 1), 1);
    physics.IgnoreLayerCollision(9, 10);
    // Asked with the layers the other way round: the setting holds for the pair, not for an order.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(10, 9));
    Simulate(2.0);
    // Two seconds of free fall are nearly 20 m, so -5 leaves no doubt that the ground let it
    // through, while the solid box on its usual layer lands beside it.
    EXPECT_LT(ghost.transform().position().y, -5.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeTakesEffect) {
    Ground(rt, 0, 10);
    physics.IgnoreLayerCollision(9, 10);
    GameObject& box = BoxBody(rt, "Box", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 1);
    Simulate(1.0);
    // The box must first rest on the ground, so that the change of layer has a live contact to
    // undo.
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    box.SetLayer(9);
    Simulate(1.0);
    EXPECT_LT(box.transform().position().y, -1.0f);
}

}  // namespace
}  // namespace physics_tests
