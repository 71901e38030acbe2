// Goal zones and obstacles with real physics: loads fall into a trigger volume, the vehicle
// drives into an obstacle.

#include "game/flow/cargo_zones.h"
#include "game/flow/collision_items.h"
#include "game/flow/parking_triggers.h"
#include "platform/physics/physics.h"
#include "tests/game/flow/parking_fixture.h"

namespace {

using flow_test::ParkingTest;

class PhysicsFlowTest : public ParkingTest {
protected:
    void SetUp() override {
        world.Attach(rt);  // before the fixture's vehicle body is made
        ParkingTest::SetUp();
        Object("Ground").AddComponent<eng::GroundCollider>();
    }
    /// A box body of `size` at `position`.
    eng::Rigidbody& Box(const std::string& name, const std::string& tag, eng::Vec3 position, eng::Vec3 size) {
        auto& o = Object(name);
        o.tag = tag;
        o.transform().SetPosition(position);
        o.AddComponent<eng::BoxCollider>().size = size;
        return o.AddComponent<eng::Rigidbody>();
    }
    eng::PhysicsWorld world;
};

TEST_F(PhysicsFlowTest, AKargoZoneTakesOneFallingCargoAndThenNoMore) {
    auto& zoneObject = Object("Zone");
    zoneObject.transform().SetPosition({0, 0.5f, 0});
    auto& volume = zoneObject.AddComponent<eng::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {4, 1, 4};
    auto& zone = zoneObject.AddComponent<flow::kargo>();
    zone.kargosayisi = 2;
    zone.finish = Object("Finish", false);

    Box("Crate1", "Cargo", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    rt.Simulate(1.5);
    EXPECT_EQ(store.GetInt("sayi"), 1);
    EXPECT_TRUE(zone.closed());
    EXPECT_EQ(zoneObject.GetComponent<eng::BoxCollider>(), nullptr);

    Box("Crate2", "Cargo", {1, 3, 0}, {0.5f, 0.5f, 0.5f});
    rt.Simulate(1.5);
    EXPECT_EQ(store.GetInt("sayi"), 1) << "the volume is gone";
    EXPECT_EQ(eng::Log::CapturedCount("Kargo Bırakıldı"), 1);
}

TEST_F(PhysicsFlowTest, DrivingIntoAnObstacleCountsOneHit) {
    auto& cone = Object("Cone");
    cone.transform().SetPosition({0, 0.6f, 5});
    cone.AddComponent<eng::BoxCollider>();
    auto& item = cone.AddComponent<flow::CollisionItem>();
    // The fixture's vehicle gets a shape and drives at the cone.
    body->gameObject().transform().SetPosition({0, 0.6f, 0});
    body->useGravity = false;  // glides just above the ground, no friction
    body->gameObject().AddComponent<eng::BoxCollider>().size = {1, 1, 2};
    rt.Frame(0.02);
    body->SetVelocity({0, 0, 6});
    rt.Simulate(2.0);

    EXPECT_EQ(item.triggerManager.TryGet(), m);
    EXPECT_LT(body->transform().position().z, 4.0f) << "stopped by the cone";
    EXPECT_EQ(m->CollisionCount, 1);
    EXPECT_EQ(store.GetInt("TotalCollisions"), 1);
    EXPECT_TRUE(item.CanCollid) << "cooling down";
}

TEST_F(PhysicsFlowTest, ParkingInTheFinishZoneWinsAfterFourSeconds) {
    // Four parking triggers under the corners of the parked truck, a front and a back trigger at its ends.
    auto trigger = [&](const std::string& name, eng::Vec3 at, eng::Vec3 size) -> eng::GameObject& {
        auto& o = Object(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return o;
    };
    const eng::Vec3 corners[] = {{-0.6f, 0.6f, 8.8f}, {0.6f, 0.6f, 8.8f}, {-0.6f, 0.6f, 11.2f}, {0.6f, 0.6f, 11.2f}};
    for (int i = 0; i < 4; ++i) {
        auto& park = trigger("Park" + std::to_string(i + 1), corners[i], {0.8f, 1, 0.8f}).AddComponent<flow::ParkingTrigger>();
        park.tNum = i + 1;
        park.tManager = *m;
    }
    auto& front = trigger("FrontEnd", {0, 0.6f, 12.1f}, {1, 1, 0.4f}).AddComponent<flow::TriggerFrontBack>();
    front.manager = *m;
    auto& back = trigger("BackEnd", {0, 0.6f, 7.9f}, {1, 1, 0.4f}).AddComponent<flow::TriggerFrontBack>();
    back.manager = *m;
    back.triggerType = flow::TriggerType::Back;

    // The truck: a 2 x 1 x 4 body tagged "Player" with small "Front" and "Back" colliders at its ends.
    auto& truck = body->gameObject();
    truck.transform().SetPosition({0, 0.6f, 0});
    body->useGravity = false;
    truck.AddComponent<eng::BoxCollider>().size = {2, 1, 4};
    for (auto [tag, z] : {std::pair{"Front", 2.1f}, std::pair{"Back", -2.1f}}) {
        auto& end = rt.CreateObject(std::string(tag) + "Marker", &truck);
        end.tag = tag;
        end.transform().SetLocalPosition({0, 0, z});
        end.AddComponent<eng::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    }
    rt.Simulate(0.5);
    EXPECT_FALSE(m->isFinish);

    truck.transform().SetPosition({0, 0.6f, 10});  // parked in the zone
    rt.Simulate(0.1);
    EXPECT_TRUE(m->t0 && m->t1 && m->t2 && m->t3) << m->t0 << m->t1 << m->t2 << m->t3;
    EXPECT_TRUE(m->tFront && m->tBack) << m->tFront << m->tBack;
    EXPECT_TRUE(m->isFinish);
    EXPECT_EQ(m->ParkRenderer->material()->color, eng::Colors::Green);
    rt.Simulate(4.0);
    EXPECT_TRUE(m->FinisheD);
    EXPECT_TRUE(m->FinishMenu->activeSelf());
    EXPECT_EQ(store.GetInt("Star0"), 3);
    EXPECT_TRUE(body->isKinematic);
}

}  // namespace
