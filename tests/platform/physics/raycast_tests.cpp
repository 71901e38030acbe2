// Ray casts: layer mask, distance, the hit record, and an empty record on a miss.

#include "tests/platform/physics/physics_fixture.h"

namespace physics_tests {
namespace {

// The base constructor attaches the physics world before this one builds the scene, so both
// objects are made with the world in place. They sit on different layers so that a mask can pick
// either one.
class RaycastTest : public PhysicsTest {
protected:
    // Down a column: a crate on layer 12 at height 3 (top 3.5), the ground on layer 0.
    RaycastTest() {
        ground = &Ground(rt);
        crate = &StaticBox(rt, "Crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
        // Layer n answers to bit n of a ray's mask, so 1 << 12 selects this crate and ~(1 << 12)
        // leaves it out.
        crate->SetLayer(12);
    }
    GameObject* ground = nullptr;
    GameObject* crate = nullptr;
};

struct RayCase {
    const char* name;
    float maxDistance;
    int mask;
    const char* expected;  // nullptr: a miss
    float distance;
};

class RayTableTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTableTest, HonoursLayerMaskAndDistance) {
    const RayCase& c = GetParam();
    eng::RaycastHit hit;
    hit.distance = 123;  // a miss must clear the record
    hit.collider = ground->GetComponent<eng::Collider>();
    bool found = physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, c.maxDistance, c.mask);
    if (!c.expected) {
        EXPECT_FALSE(found);
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_EQ(hit.gameObject(), nullptr);
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.point, Vec3(0.0f));
        // The checks below read through the hit object, which a miss leaves null.
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_NE(hit.gameObject(), nullptr);
    EXPECT_EQ(hit.gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray points straight down from y = 10, so the distance fixes the height: 10 - 6.5 = 3.5
    // is the crate's top.
    EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// The two short rays end on purpose in between: 6.4 stops 0.1 above the crate's top, and 8.0 with
// the crate masked out ends at y = 2, still above the ground.
INSTANTIATE_TEST_SUITE_P(Cases, RayTableTest,
                         ::testing::Values(RayCase{"all_layers", 100, ~0, "Crate", 6.5f},
                                           RayCase{"hookable_only", 100, 1 << 12, "Crate", 6.5f},
                                           RayCase{"all_but_hookable", 100, ~(1 << 12), "Ground", 10.0f},
                                           RayCase{"too_short_for_the_crate", 6.4f, ~0, nullptr, 0},
                                           RayCase{"reaches_the_crate_only", 8.0f, ~(1 << 12), nullptr, 0},
                                           RayCase{"no_layer", 100, 0, nullptr, 0},
                                           RayCase{"endless", std::numeric_limits<float>::infinity(), ~0, "Crate",
                                                   6.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// No frame runs between building the cargo and casting, so the ray itself must find colliders the
// world has not yet stepped.
TEST_F(RaycastTest, SeesCollidersAddedThisFrameAndReportsTheirBody) {
    GameObject& cargo = BoxBody(rt, "Cargo", Vec3(5, 3, 0), Vec3(1, 1, 1), 50);
    GameObject& lug = cargo.CreateChild("Lug");
    lug.transform().SetLocalPosition(Vec3(0, 1, 0));
    // The lug's centre is at 3 + 1 = 4 and its top at 4.25, above the cargo's own top at 3.5, so
    // the ray meets the lug first.
    lug.AddComponent<eng::SphereCollider>().radius = 0.25f;
    lug.SetLayer(8);
    eng::RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: 5.75, not half of
    // it.
    ASSERT_TRUE(physics.Raycast(Vec3(5, 10, 0), Vec3(0, -2, 0), hit));
    EXPECT_EQ(hit.gameObject(), &lug);
    EXPECT_EQ(hit.rigidbody, cargo.GetComponent<eng::Rigidbody>());
    EXPECT_NEAR(hit.distance, 10 - 4.25f, 1e-3f);
    ASSERT_TRUE(physics.Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit, 100, ~(1 << 8))) << "a part's own layer counts";
    EXPECT_EQ(hit.gameObject(), &cargo);
}

TEST_F(RaycastTest, HitsTriggerVolumes) {
    StaticBox(rt, "Coupling", Vec3(0, 6, 0), Vec3(1, 0.2f, 1), true).SetLayer(10);
    eng::RaycastHit hit;
    // The volume's underside is at 5.9, so the upward ray meets it after 0.9 of its 1.0 length;
    // 1024 is the bit of layer 10.
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, 1, 0), hit, 1.0f, 1024));
    EXPECT_EQ(hit.gameObject()->name, "Coupling");
}

TEST_F(RaycastTest, RaycastAllGivesEveryHitNearestFirst) {
    auto hits = physics.RaycastAll(Vec3(0, 10, 0), Vec3(0, -1, 0), 100);
    // The ray also leaves the crate through its bottom, but each collider counts once.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), crate);
    EXPECT_EQ(hits[1].gameObject(), ground);
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(RaycastTest, FollowsABodyAfterItMoves) {
    GameObject& ball = BoxBody(rt, "Ball", Vec3(-5, 5, 0), Vec3(1, 1, 1), 1);
    Simulate(3.0);
    eng::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(-5, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject(), &ball);
    // A settled box one unit high has its top at 1.0; a ray against the starting pose would report
    // 5.5.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(RaycastTest, BadRaysMissWithoutHarm) {
    eng::RaycastHit hit;
    EXPECT_FALSE(physics.Raycast(Vec3(0, 10, 0), Vec3(0.0f), hit));
    EXPECT_FALSE(physics.Raycast(Vec3(std::nanf(""), 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_FALSE(physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, -1));
}

}  // namespace
}  // namespace physics_tests
