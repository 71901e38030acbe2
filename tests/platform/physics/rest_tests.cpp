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
        crate = &BoxBody(rt, "Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), 10);
        body = crate->GetComponent<eng::Rigidbody>();
    }
    void SettleAsleep() {
        Simulate(3.0);
        ASSERT_TRUE(body->IsSleeping()) << "the crate has gone to sleep";
    }

    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
    eng::Rigidbody* body = nullptr;
};

struct ChangeCase {
    const char* name;
    // Made on the sleeping crate between frames, as game code would.
    void (*change)(eng::PhysicsWorld& world, GameObject& crate);
    // What a second later shows the change reached the body.
    void (*check)(GameObject& crate);
};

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
         EXPECT_GT(hit.point.y, c.transform().position().y + 1.2f) << "the box sits above the object now";
     }},
    {"gravity_off_then_pushed_up",
     [](eng::PhysicsWorld&, GameObject& c) {
         Body(c).useGravity = false;
         c.runtime()->Frame(0.02);
         Body(c).AddForce(Vec3(0, 1, 0), eng::ForceMode::VelocityChange);
     },
     [](GameObject& c) { EXPECT_GT(c.transform().position().y, 1.3f) << "kept rising without gravity"; }},
    {"heavier",
     [](eng::PhysicsWorld&, GameObject& c) {
         Body(c).mass = 100;
         c.runtime()->Frame(0.02);
         Body(c).AddForce(Vec3(0, 0, 100), eng::ForceMode::Impulse);
         EXPECT_NEAR(Body(c).velocity().z, 1.0f, 0.05f) << "100 N s on 100 kg";
     },
     [](GameObject&) {}},
    {"made_kinematic_and_raised",
     [](eng::PhysicsWorld&, GameObject& c) {
         Body(c).isKinematic = true;
         c.runtime()->Frame(0.02);
         Body(c).MovePosition(Vec3(0, 2, 0));
     },
     [](GameObject& c) { EXPECT_NEAR(c.transform().position().y, 2, 0.05f) << "held where it was moved"; }},
    {"layer_that_ignores_the_ground",
     [](eng::PhysicsWorld&, GameObject& c) { c.SetLayer(3); },
     [](GameObject& c) { EXPECT_LT(c.transform().position().y, -1) << "fell through the ground"; }},
};

class RestChangeTest : public RestingCrate, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RestChangeTest, ChangeByCodeReachesTheSleepingBody) {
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
    lid.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    lid.AddComponent<eng::BoxCollider>().size = Vec3(1, 0.2f, 1);
    SettleAsleep();
    lid.transform().SetLocalPosition(Vec3(0, 1.6f, 0));
    Simulate(0.5);
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), -eng::Dir::Up, hit, 10));
    EXPECT_NEAR(hit.point.y, 0.5f + 1.7f, 0.05f) << "the ray meets the lid where it was moved";
}

TEST_F(RestingCrate, SleepingCrateInATriggerGetsAStayEveryStepAndLeavesOnce) {
    GameObject& zone = StaticBox(rt, "Zone", Vec3(0, 1, 0), Vec3(3, 2, 3), true);
    auto& log = zone.AddComponent<EventLog>();
    SettleAsleep();
    ASSERT_EQ(log.enters, 1);
    const int stays = log.stays;
    Step(50);
    EXPECT_EQ(log.stays, stays + 50) << "one stay a step while asleep";
    EXPECT_EQ(log.exits, 0);
    crate->transform().SetPosition(Vec3(10, 0.5f, 0));
    Step(2);
    EXPECT_EQ(log.exits, 1);
    EXPECT_EQ(log.enters, 1);
}

TEST_F(RestingCrate, SleepingCrateKeepsItsGroundContactUntilLiftedOrDestroyed) {
    auto& log = crate->AddComponent<EventLog>();
    auto& groundLog = ground->AddComponent<EventLog>();
    GameObject& other = BoxBody(rt, "Other", Vec3(4, 0.5f, 0), Vec3(1, 1, 1), 10);
    SettleAsleep();
    ASSERT_TRUE(other.GetComponent<eng::Rigidbody>()->IsSleeping());
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(groundLog.starts, 2);
    Step(50);
    EXPECT_EQ(log.ends, 0) << "no end while both sleep";
    EXPECT_EQ(groundLog.ends, 0);
    crate->transform().SetPosition(Vec3(0, 5, 0));
    Step(2);
    EXPECT_EQ(log.ends, 1) << "lifted off the ground";
    EXPECT_EQ(groundLog.ends, 1);
    rt.Destroy(other);
    Step(2);
    EXPECT_EQ(groundLog.ends, 2) << "the other crate destroyed while asleep";
    Simulate(2.0);
    EXPECT_EQ(log.starts, 2) << "fell back and touched the ground again";
}

TEST_F(RestingCrate, BallHittingTheSleepingCrateWakesItAndReportsTheImpact) {
    SettleAsleep();
    auto& log = crate->AddComponent<EventLog>();
    GameObject& ball = rt.CreateObject("Ball");
    ball.transform().SetPosition(Vec3(-3, 0.5f, 0));
    ball.AddComponent<eng::SphereCollider>().radius = 0.25f;
    auto& rb = ball.AddComponent<eng::Rigidbody>();
    rb.mass = 5;
    rb.useGravity = false;
    rb.SetVelocity(Vec3(6, 0, 0));
    Simulate(1.0);
    EXPECT_EQ(log.starts, 1);
    ASSERT_FALSE(log.otherNames.empty());
    EXPECT_EQ(log.otherNames.back(), "Ball");
    EXPECT_GT(crate->transform().position().x, 0.1f) << "pushed along";
}

}  // namespace
}  // namespace physics_tests
