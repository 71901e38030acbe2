// The rope at the fixed step of 0.02 s: a 50 kg load on a long rope from a boom head far
// out swings and settles without blowing up, jittering or sinking through the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/crane/hook_rig.h"

using eng::Vec3;
using hook_test::HookRig;

namespace {

constexpr Vec3 kFarHead{0, 20, 36};  // the boom head with the boom fully out
constexpr float kRope = 10.0f;

float Horizontal(Vec3 a, Vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// A 50 kg crate attached and lifted clear of the stand it was picked from.
class HangingLoad : public ::testing::Test {
protected:
    void SetUp() override {
        r.Rope() = kRope;
        r.ReleaseHook();
        r.Run(3.0);
        const Vec3 p = r.ropePoint->position();
        stand = &r.AddStand("Stand", p - Vec3(0, 0.5f + 0.8f, 0));
        crate = &r.AddCargo("Crate", p - Vec3(0, 0.5f, 0));
        r.Run(0.5);
        ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");
        crate->bagla();
        ASSERT_FALSE(crate->connectedS_Bool);
        r.hook->butonipksalt();
        r.Run(0.5);
        r.hook->butonipksaltdur();
        r.rt.Destroy(*stand);
        r.Run(3.0);
    }

    /// World point of the rope end on the boom head and of the joint on the hook.
    Vec3 HeadEnd() const { return r.head->transform().TransformPoint({0, -0.5f, 0.06f}); }
    Vec3 HookEnd() {
        return r.hookObj->transform().TransformPoint({0, hook_test::FieldOf<float>(*r.hook, "anchorHook"), 0});
    }
    /// How far the crate's hinge point has left the hook's rope point.
    float HingeGap() {
        const Vec3 anchor = crate->transform().TransformPoint(crate->gameObject().GetComponent<eng::HingeJoint>()->anchor);
        return eng::Distance(anchor, r.ropePoint->position());
    }

    HookRig r{kFarHead};
    eng::GameObject* stand = nullptr;
    Cargo* crate = nullptr;
};

}  // namespace

TEST_F(HangingLoad, SwingsAndSettles) {
    eng::Rigidbody* body = crate->gameObject().GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 50.0f);
    body->SetVelocity({1.5f, 0, 0.5f});
    const Vec3 below = HeadEnd();
    float firstSwing = 0, lastSwing = 0, fastest = 0, worstGap = 0, worstStretch = 0, lastSpeed = 0;
    const int steps = 60 * 50;
    for (int i = 0; i < steps; ++i) {
        r.Step();
        const Vec3 pos = crate->transform().position();
        ASSERT_TRUE(Finite(pos)) << "step " << i;
        const float speed = glm::length(body->velocity());
        fastest = std::max(fastest, speed);
        worstGap = std::max(worstGap, HingeGap());
        worstStretch = std::max(worstStretch, eng::Distance(HeadEnd(), HookEnd()) - std::max(0.0f, r.Rope()));
        const float swing = Horizontal(pos, below);
        if (i < 5 * 50) firstSwing = std::max(firstSwing, swing);
        if (i >= steps - 5 * 50) {
            lastSwing = std::max(lastSwing, swing);
            lastSpeed = std::max(lastSpeed, speed);
        }
    }
    EXPECT_GT(firstSwing, 0.3f) << "the push did not swing the load";
    EXPECT_LT(fastest, 3.0f) << "the rope threw the load";
    EXPECT_LT(worstGap, 0.05f) << "the load came off its hinge";
    EXPECT_LT(worstStretch, 0.05f) << "the rope stretched";
    EXPECT_LT(lastSwing, 0.03f) << "still swinging after a minute";
    EXPECT_LT(lastSpeed, 0.02f) << "jitter at rest";
}

TEST_F(HangingLoad, SetDownOnTheGroundWithSlackItRestsAndLiftsAgain) {
    r.hook->butonipuzat();
    r.Run(12.0);  // far more rope than the height: the load lands and the rope goes slack
    r.hook->butonipuzatdur();
    float lowest = 1e9f, lastSpeed = 0;
    eng::Rigidbody* body = crate->gameObject().GetComponent<eng::Rigidbody>();
    for (int i = 0; i < 10 * 50; ++i) {
        r.Step();
        lowest = std::min(lowest, crate->transform().position().y - 0.8f);
        if (i >= 8 * 50) lastSpeed = std::max(lastSpeed, glm::length(body->velocity()));
        ASSERT_TRUE(Finite(crate->transform().position()));
    }
    EXPECT_GT(lowest, -0.02f) << "sank through the ground";
    EXPECT_LT(crate->transform().position().y - 0.8f, 0.05f) << "not on the ground";
    EXPECT_LT(lastSpeed, 0.02f) << "jitter on the ground";
    EXPECT_GT(r.hookObj->transform().position().y, 0.0f);

    const float slack = r.Rope() - eng::Distance(HeadEnd(), HookEnd());
    r.hook->butonipksalt();
    r.Run(slack / 2.0f + 1.0f);  // take up the slack, then one more second
    r.hook->butonipksaltdur();
    r.Run(2.0);
    EXPECT_GT(crate->transform().position().y - 0.8f, 1.0f) << "did not lift off again";
}
