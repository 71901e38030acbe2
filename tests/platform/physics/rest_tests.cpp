// Bodies at rest: the world passes sleeping bodies by each step, yet what code changes on
// one (pose, layer, settings, colliders) still reaches Bullet, and its contacts keep their
// events while it sleeps.

#include "tests/platform/physics/physics_fixture.h"

namespace physics_tests {
namespace {

// A 10 kg crate asleep on the ground.
class RestingCrate : public PhysicsTest {
protected:
    RestingCrate() {
        ground = &Ground(rt);
        // Half the crate's height is 0.5, so it starts in touch with the ground and has only to
        // settle, not to fall.
        crate = &BoxBody(rt, "Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 10);
        body = crate->GetComponent<eng::Rigidbody>();
    }
    // Checks the sleep instead of assuming it: a crate still awake could pass the later checks
    // without the sleeping path being used at all.
    void SettleAsleep() {
        Simulate(3.0);
        ASSERT_TRUE(body->IsSleeping()) << "the crate has gone to sleep";
    }

    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    eng::Rigidbody* body = nullptr;
};

// The change runs once on the sleeping crate, a second is simulated, then the check runs. A case
// whose result shows only for a moment checks it inside the change and leaves the check empty.
struct ChangeCase {
    const char* name;
    // Made on the sleeping crate between frames, as game code would.
    void (*change)(eng::PhysicsWorld& world, GameObject& crate);
    // What a second later shows the change reached the body.
    void (*check)(GameObject& crate);
};

// Dereferences without a null check, so it may be called only on objects that carry a Rigidbody.
eng::Rigidbody& Body(GameObject& o) { return *o.GetComponent<eng::Rigidbody>(); }

const ChangeCase kChangeCases[] = {
    {"moved_aside",
     [](eng::PhysicsWorld&, GameObject& c) { c.transform().SetPosition(Vec3(5, 0.5f, 0)); },
     [](GameObject& c) {
         EXPECT_NEAR(Body(c).worldCenterOfMass().x, 5, 0.05f) << "Bullet's body went along";
         EXPECT_NEAR(c.transform().position().x, 5, 0.05f);
     }},
    {"lifted",
     [](eng::PhysicsWorld&, GameObject& c) { c.transform().SetPosition(Vec3(0, 1.5f, 0)); },
     [](GameObject& c) { EXPECT_NEAR(c.transform().position().y, 0.5f, 0.05f) << "fell back to the ground"; }},
    {"turned",
     [](eng::PhysicsWorld&, GameObject& c) { c.transform().SetRotation(eng::AngleAxis(45, eng::Dir::Up)); },
     [](GameObject& c) {
         EXPECT_NEAR(eng::AngleBetween(c.transform().forward(), eng::Dir::Forward), 45, 0.5f);
         // A ray along the diagonal meets the turned crate's face at 0.5 m, the unturned one's corner at 0.71 m.
         eng::RaycastHit hit;
         ASSERT_TRUE(c.runtime()->Get<eng::PhysicsWorld>().Raycast(Vec3(-3, 0.5f, -3), glm::normalize(Vec3(1, 0, 1)),
                                                                   hit, 10));
         // The tolerance of 0.05 is well under the 0.21 between face and corner, so an unturned
         // collision shape fails here even when the object's own rotation is right.
         EXPECT_NEAR(glm::length(hit.point - Vec3(0, 0.5f, 0)), 0.5f, 0.05f);
     }},
    {"collider_grown",
     [](eng::PhysicsWorld&, GameObject& c) { c.GetComponent<eng::BoxCollider>()->size = Vec3(1, 3, 1); },
     [](GameObject& c) { EXPECT_NEAR(c.transform().position().y, 1.5f, 0.1f) << "stands on its new height"; }},
    {"collider_moved_up",
     [](eng::PhysicsWorld&, GameObject& c) { c.GetComponent<eng::BoxCollider>()->center = Vec3(0, 1, 0); },
     [](GameObject& c) {
         eng::RaycastHit hit;
         ASSERT_TRUE(
             c.runtime()->Get<eng::PhysicsWorld>().Raycast(Vec3(0, 5, 0), -eng::Dir::Up, hit, 10));
         // The box now spans 0.5 to 1.5 above the object's origin, so the ray should land 1.5
         // above it, against 0.5 for the old box. The height is taken relative to the object
         // because the crate drops about a metre until the moved box rests on the ground.
         EXPECT_GT(hit.point.y, c.transform().position().y + 1.2f) << "the box sits above the object now";
     }},
    {"gravity_off_then_pushed_up",
     [](eng::PhysicsWorld&, GameObject& c) {
         Body(c).useGravity = false;
         // One frame lets the world take in the new setting before the push. At 1 m/s without
         // gravity the crate then climbs from 0.5 to about 1.5 in the second that follows.
         c.runtime()->Frame(0.02);
         Body(c).AddForce(Vec3(0, 1, 0), eng::ForceMode::VelocityChange);
     },
     [](GameObject& c) { EXPECT_GT(c.transform().position().y, 1.3f) << "kept rising without gravity"; }},
    {"heavier",
     [](eng::PhysicsWorld&, GameObject& c) {
         Body(c).mass = 100;
         c.runtime()->Frame(0.02);
         Body(c).AddForce(Vec3(0, 0, 100), eng::ForceMode::Impulse);
         // Checked at once, before contact with the ground can slow the crate. With the old mass
         // of 10 the same impulse would give 10 m/s, so the result tells the two masses apart.
         EXPECT_NEAR(Body(c).velocity().z, 1.0f, 0.05f) << "100 N s on 100 kg";
     },
     [](GameObject&) {}},
    {"made_kinematic_and_raised",
     [](eng::PhysicsWorld&, GameObject& c) {
         Body(c).isKinematic = true;
         c.runtime()->Frame(0.02);
         // A body still under gravity would fall the 1.5 m back to its resting height in about
         // 0.55 s, so being at 2 after a full second shows that the kinematic setting arrived as
         // well as the move.
         Body(c).MovePosition(Vec3(0, 2, 0));
     },
     [](GameObject& c) { EXPECT_NEAR(c.transform().position().y, 2, 0.05f) << "held where it was moved"; }},
    {"layer_that_ignores_the_ground",
     [](eng::PhysicsWorld&, GameObject& c) { c.SetLayer(3); },
     [](GameObject& c) { EXPECT_LT(c.transform().position().y, -1) << "fell through the ground"; }},
};

class RestChangeTest : public RestingCrate, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RestChangeTest, ChangeByCodeReachesTheSleepingBody) {
    // Set before the crate settles, so that in the layer case the change of layer is the only
    // thing done to the sleeping body. The other cases never put the crate on layer 3 and are not
    // affected.
    physics.IgnoreLayerCollision(0, 3, true);
    SettleAsleep();
    GetParam().change(physics, *crate);
    Simulate(1.0);
    GetParam().check(*crate);
}

INSTANTIATE_TEST_SUITE_P(Changes, RestChangeTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestingCrate, ChildColliderMovedByCodeMovesThePartOfTheSleepingBody) {
    GameObject& lid = crate->CreateChild("Lid");
    // The lid is 0.2 thick, so it spans 0.5 to 0.7 above the crate's centre and sits flush on its
    // top.
    lid.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    lid.AddComponent<eng::BoxCollider>().size = Vec3(1, 0.2f, 1);
    SettleAsleep();
    // Only the child's transform is written; neither the crate's transform nor its body is
    // touched, so the world has to notice a change below the sleeping object.
    lid.transform().SetLocalPosition(Vec3(0, 1.6f, 0));
    Simulate(0.5);
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), -eng::Dir::Up, hit, 10));
    // The crate's centre is at 0.5 and the lid's top at 1.6 + 0.1 above it, which gives 2.2; a lid
    // left in its old place would give 1.2.
    EXPECT_NEAR(hit.point.y, 0.5f + 1.7f, 0.05f) << "the ray meets the lid where it was moved";
}

TEST_F(RestingCrate, SleepingCrateInATriggerGetsAStayEveryStepAndLeavesOnce) {
    // The zone spans y = 0 to 2 and three units each way, so the whole crate lies inside it. Its
    // base lies on the ground, and the single enter expected below shows that the ground is not
    // counted as a visitor.
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 1, 0), Vec3(3, 2, 3), true);
    auto& log = zone.AddComponent<EventLog>();
    SettleAsleep();
    ASSERT_EQ(log.enters, 1);
    // The stays so far depend on how long settling took, so only the difference is compared.
    const int stays = log.stays;
    Step(50);
    EXPECT_EQ(log.stays, stays + 50) << "one stay a step while asleep";
    EXPECT_EQ(log.exits, 0);
    crate->transform().SetPosition(Vec3(10, 0.5f, 0));
    // A second step after the exit would show it being reported twice.
    Step(2);
    EXPECT_EQ(log.exits, 1);
    EXPECT_EQ(log.enters, 1);
}

TEST_F(RestingCrate, SleepingCrateKeepsItsGroundContactUntilLiftedOrDestroyed) {
    auto& log = crate->AddComponent<EventLog>();
    auto& groundLog = ground->AddComponent<EventLog>();
    // Stands well clear of the crate, so the two never touch and the crate's log holds only its
    // contact with the ground.
    GameObject& other = BoxBody(rt, "Other", Vec3(4, 0.5f, 0), Vec3(1, 1, 1), 10);
    SettleAsleep();
    ASSERT_TRUE(other.GetComponent<eng::Rigidbody>()->IsSleeping());
    EXPECT_EQ(log.starts, 1);
    // The ground takes part in both contacts, so its log counts one start for each crate.
    EXPECT_EQ(groundLog.starts, 2);
    Step(50);
    EXPECT_EQ(log.ends, 0) << "no end while both sleep";
    EXPECT_EQ(groundLog.ends, 0);
    crate->transform().SetPosition(Vec3(0, 5, 0));
    Step(2);
    EXPECT_EQ(log.ends, 1) << "lifted off the ground";
    EXPECT_EQ(groundLog.ends, 1);
    // Destroying a sleeping body must still end its contact for the partner that remains; the
    // ground has no other way to learn of it.
    rt.Destroy(other);
    Step(2);
    EXPECT_EQ(groundLog.ends, 2) << "the other crate destroyed while asleep";
    // The fall from y = 5 to the resting height is 4.5 m and takes just under a second, so two
    // seconds leave room for the landing.
    Simulate(2.0);
    EXPECT_EQ(log.starts, 2) << "fell back and touched the ground again";
}

TEST_F(RestingCrate, BallHittingTheSleepingCrateWakesItAndReportsTheImpact) {
    SettleAsleep();
    // Added only after settling, so the start of the ground contact is not in this log and the one
    // start expected below is the ball's. A ground contact begun anew by the waking would make it
    // two.
    auto& log = crate->AddComponent<EventLog>();
    GameObject& ball = rt.CreateObject("Ball");
    ball.transform().SetPosition(Vec3(-3, 0.5f, 0));
    ball.AddComponent<eng::SphereCollider>().radius = 0.25f;
    auto& rb = ball.AddComponent<eng::Rigidbody>();
    rb.mass = 5;
    // Without gravity the ball flies level at the height of the crate's centre. It has 2.25 m to
    // cover between its surface and the crate's face, which takes 0.375 s at 6 m/s, well within
    // the simulated second.
    rb.useGravity = false;
    rb.SetVelocity(Vec3(6, 0, 0));
    Simulate(1.0);
    EXPECT_EQ(log.starts, 1);
    ASSERT_FALSE(log.otherNames.empty());
    EXPECT_EQ(log.otherNames.back(), "Ball");
    EXPECT_GT(crate->transform().position().x, 0.1f) << "pushed along";
}


// Fields game code writes directly, on bodies of each collider kind asleep on the ground: the
// world notices the write without comparing every resting body's fields each step.
struct FieldCase {
    const char* name;
    // Builds the body in touch with the ground, so that it can fall asleep in the time the test
    // allows.
    GameObject& (*build)(eng::Runtime& rt);
    void (*change)(GameObject& body);
    void (*check)(GameObject& body);
};

GameObject& Crate(eng::Runtime& rt) { return BoxBody(rt, "Body", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 10); }

GameObject& Ball(eng::Runtime& rt) {
    GameObject& o = rt.CreateObject("Body");
    o.transform().SetPosition(Vec3(0, 0.5f, 0));
    o.AddComponent<eng::SphereCollider>().radius = 0.5f;
    o.AddComponent<eng::Rigidbody>().mass = 10;
    return o;
}

GameObject& Pillar(eng::Runtime& rt) {  // a capsule standing on its end
    GameObject& o = rt.CreateObject("Body");
    o.transform().SetPosition(Vec3(0, 1, 0));
    auto& c = o.AddComponent<eng::CapsuleCollider>();
    c.radius = 0.5f;
    // The height counts the round ends: with the centre at y = 1 the capsule just touches the
    // ground, and a height of 4 is expected to put the centre at 2.
    c.height = 2;
    o.AddComponent<eng::Rigidbody>().mass = 10;
    return o;
}

GameObject& Drum(eng::Runtime& rt) {  // a cylinder on its flat end
    GameObject& o = rt.CreateObject("Body");
    o.transform().SetPosition(Vec3(0, 0.5f, 0));
    // Keeps its default dimensions, so the starting height above has to suit them.
    o.AddComponent<eng::CylinderCollider>();
    o.AddComponent<eng::Rigidbody>().mass = 10;
    return o;
}

// Writes "size" as a scene file's loader would, through the component's fields.
class SizeWriter : public eng::NullFieldVisitor {
public:
    using eng::NullFieldVisitor::Field;
    explicit SizeWriter(Vec3 v) : v_(v) {}
    // Writes through the reference for the one matching name and leaves other Vec3 fields as they
    // are. Fields of other types go to the base class's overloads.
    void Field(const char* name, Vec3& v, const char*) override {
        if (std::string(name) == "size") v = v_;
    }

private:
    Vec3 v_;
};

float Height(GameObject& o) { return o.transform().position().y; }

// In the size cases the expected height of the centre is half the new vertical extent: a sphere of
// radius 1 gives 1.0, a capsule of height 4 gives 2.0, a box 3 high gives 1.5. The capsule laid on
// its side comes down to its radius, 0.5.
const FieldCase kFieldCases[] = {
    {"sphere_radius_grown", Ball, [](GameObject& o) { o.GetComponent<eng::SphereCollider>()->radius = 1; },
     [](GameObject& o) { EXPECT_NEAR(Height(o), 1.0f, 0.05f) << "stands on its new radius"; }},
    {"capsule_laid_down", Pillar, [](GameObject& o) { o.GetComponent<eng::CapsuleCollider>()->direction = 0; },
     [](GameObject& o) { EXPECT_NEAR(Height(o), 0.5f, 0.05f) << "lies on its side"; }},
    {"capsule_taller", Pillar, [](GameObject& o) { o.GetComponent<eng::CapsuleCollider>()->height = 4; },
     [](GameObject& o) { EXPECT_NEAR(Height(o), 2.0f, 0.05f); }},
    {"cylinder_taller", Drum, [](GameObject& o) { o.GetComponent<eng::CylinderCollider>()->height = 3; },
     [](GameObject& o) { EXPECT_NEAR(Height(o), 1.5f, 0.05f); }},
    {"box_grown_in_place", Crate, [](GameObject& o) { o.GetComponent<eng::BoxCollider>()->size += Vec3(0, 2, 0); },
     [](GameObject& o) { EXPECT_NEAR(Height(o), 1.5f, 0.05f); }},
    {"box_grown_through_its_fields", Crate,
     [](GameObject& o) {
         SizeWriter w(Vec3(1, 3, 1));
         // The visitor gets a plain Vec3 reference, so this write does not go through the field's
         // own assignment as in the other cases, and it must be noticed all the same.
         o.GetComponent<eng::BoxCollider>()->Bind(w);
     },
     [](GameObject& o) {
         EXPECT_EQ(o.GetComponent<eng::BoxCollider>()->size.get(), Vec3(1, 3, 1));
         EXPECT_NEAR(Height(o), 1.5f, 0.05f);
     }},
    {"box_made_a_trigger", Crate, [](GameObject& o) { o.GetComponent<eng::BoxCollider>()->isTrigger = true; },
     [](GameObject& o) { EXPECT_LT(Height(o), -1) << "a trigger holds nothing up"; }},
    {"ball_made_lighter", Ball,
     [](GameObject& o) {
         Body(o).mass = 1;
         o.runtime()->Frame(0.02);
         Body(o).AddForce(Vec3(0, 0, 2), eng::ForceMode::Impulse);
         // With the old mass of 10 the impulse would give only 0.2 m/s. It is read at once, before
         // the ball's rolling changes it.
         EXPECT_NEAR(Body(o).velocity().z, 2.0f, 0.1f) << "2 N s on 1 kg";
     },
     [](GameObject&) {}},
    {"crate_axes_frozen", Crate,
     [](GameObject& o) {
         Body(o).constraints = eng::RigidbodyConstraints::FreezePositionX;
         o.runtime()->Frame(0.02);
         // The push is equal along both axes, 50 N s on 10 kg or 5 m/s each, so the motion along z
         // proves that the push worked and the stillness along x is due to the constraint.
         Body(o).AddForce(Vec3(50, 0, 50), eng::ForceMode::Impulse);
     },
     [](GameObject& o) {
         EXPECT_NEAR(o.transform().position().x, 0, 0.01f) << "held along x";
         EXPECT_GT(o.transform().position().z, 0.5f) << "pushed along z";
     }},
};

class RestFieldTest : public PhysicsTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(RestFieldTest, FieldWrittenWhileAsleepReachesTheBody) {
    Ground(rt);
    GameObject& o = GetParam().build(rt);
    // A control body, asleep too but never written to: a write to one body must not bring the
    // others back into the step's work.
    GameObject& other = BoxBody(rt, "Other", Vec3(10, 0.5f, 0), Vec3(1, 1, 1), 10);
    Simulate(3.0);
    ASSERT_TRUE(Body(o).IsSleeping());
    ASSERT_TRUE(Body(other).IsSleeping());
    // Gives the world one whole step with both bodies asleep before it is asked whether it passed
    // them by.
    Step(1);
    ASSERT_TRUE(physics.PassedBy(Body(o))) << "passed by before the write";
    GetParam().change(o);
    Simulate(1.0);
    GetParam().check(o);
    EXPECT_TRUE(physics.PassedBy(Body(other))) << "a body nothing was written to stays at rest";
    EXPECT_NEAR(other.transform().position().y, 0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Fields, RestFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestingCrate, WritingAFieldItsOwnValueCountsNoEditAndKeepsTheCrateAtRest) {
    SettleAsleep();
    Step(1);
    ASSERT_TRUE(physics.PassedBy(*body));
    // The counter belongs to no single world or body, so the test compares it with this reading
    // and not with a fixed number.
    const uint64_t edits = eng::PhysicsFieldEdits();
    // These are the values the crate was built with, so an edit counted here would come from the
    // act of writing and not from a difference.
    body->mass = 10.0f;
    crate->GetComponent<eng::BoxCollider>()->size = Vec3(1, 1, 1);
    crate->GetComponent<eng::BoxCollider>()->isTrigger = false;
    EXPECT_EQ(eng::PhysicsFieldEdits(), edits) << "the same values written";
    Step(1);
    EXPECT_TRUE(physics.PassedBy(*body));
    body->drag = 0.5f;
    EXPECT_GT(eng::PhysicsFieldEdits(), edits) << "a new value";
    Step(1);
    // Being passed by and being asleep are separate states: after the new drag the world handles
    // the body in this step, yet the body sleeps on.
    EXPECT_FALSE(physics.PassedBy(*body)) << "its settings are applied again";
    EXPECT_TRUE(body->IsSleeping()) << "a new drag does not wake it";
}


// Contacts of bodies that sleep keep their events whatever wakes them: a joint during the step,
// or a trigger the sleeping body carries (its own object never sleeps).
TEST_F(RestingCrate, MotorSwitchedOnWhileAsleepTurnsTheCrateWithoutEndingItsGroundContact) {
    auto& hinge = crate->AddComponent<eng::HingeJoint>();
    // A vertical axis lets the motor spin the crate flat on the ground, so turning gives no reason
    // for the contact to break.
    hinge.axis = Vec3(0, 1, 0);
    // Added before settling, so that the first touch of the ground is counted; a contact dropped
    // and found again on waking would raise the starts to two.
    auto& log = crate->AddComponent<EventLog>();
    SettleAsleep();
    Step(1);
    ASSERT_TRUE(physics.PassedBy(*body));
    ASSERT_EQ(log.starts, 1);
    // Only the joint's fields are written. Nothing here wakes the crate directly, so the joint has
    // to do it.
    hinge.useMotor = true;
    hinge.motor = eng::JointMotor{90, 500, false};
    Simulate(1.0);
    // The size of the angle is compared because the direction of turning is not under test.
    EXPECT_GT(std::abs(eng::SignedAngle180(crate->transform().eulerAngles().y)), 30.0f) << "the motor turned it";
    EXPECT_EQ(log.ends, 0) << "it never left the ground";
    EXPECT_EQ(log.starts, 1);
}

TEST_F(RestingCrate, SensorOnASleepingCrateSeesTheBoxItOverlapsEveryStep) {
    // The post begins at x = 1.0 and the crate ends at 0.5, so the crate itself never touches it
    // and only the sensor can report it.
    StaticBox(rt, "Post", Vec3(1.2f, 0.5f, 0), Vec3(0.4f, 1, 0.4f));
    GameObject& sensor = crate->CreateChild("Sensor");
    auto& zone = sensor.AddComponent<eng::BoxCollider>();
    zone.isTrigger = true;
    zone.size = Vec3(2, 0.5f, 0.5f);
    auto& log = sensor.AddComponent<EventLog>();
    SettleAsleep();
    Step(1);
    ASSERT_TRUE(physics.PassedBy(*body));
    // One enter is the post alone: neither the crate that carries the sensor nor the ground below
    // it may count.
    ASSERT_EQ(log.enters, 1);
    const int stays = log.stays;
    Step(50);
    EXPECT_EQ(log.stays, stays + 50) << "one stay a step while the crate sleeps";
    EXPECT_EQ(log.exits, 0);
    EXPECT_EQ(log.enters, 1);
}

}  // namespace
}  // namespace physics_tests
