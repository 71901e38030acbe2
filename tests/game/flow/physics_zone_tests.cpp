// Goal zones and obstacles with real physics: loads fall into a trigger volume, the vehicle
// drives into an obstacle.

#include "game/flow/cargo_zones.h"
#include "game/flow/collision_items.h"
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

}  // namespace
