// World values kept between reads (pose, rotation, scale, matrices, active-in-hierarchy) must follow
// every change above them: a read that came before a change never answers after it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/core.h"

namespace eng {
namespace {

class KeptWorld : public ::testing::Test {
public:
    // The order of these members matters: the runtime must exist before it creates objects, and
    // each parent before its child.
    Runtime rt;
    GameObject& root = rt.CreateObject("Root");
    GameObject& mid = rt.CreateObject("Mid", &root);
    GameObject& leaf = rt.CreateObject("Leaf", &mid);
    GameObject& other = rt.CreateObject("Other");

    void SetUp() override {
        // With these offsets the leaf starts at (1, 0, 2) in the world, and Other stands far
        // enough away that a move under it cannot be missed.
        other.transform().SetPosition({0, 0, 100});
        mid.transform().SetLocalPosition({1, 0, 0});
        leaf.transform().SetLocalPosition({0, 0, 2});
    }
    /// Reads everything once so that it is kept.
    void ReadAll() {
        // The results are thrown away; the reads matter. Without them nothing would be kept before
        // the change, and a missed update could not show.
        for (GameObject* o : {&root, &mid, &leaf, &other}) {
            (void)o->transform().position();
            (void)o->transform().rotation();
            (void)o->transform().lossyScale();
            (void)o->transform().WorldToLocal();
            (void)o->activeInHierarchy();
        }
    }
};

/// The leaf's world values worked out from the local values up the chain, with nothing kept.
struct Fresh {
    // Recompute fills this by position, so the order must stay position, scale, rotation.
    Vec3 position{0.0f}, scale{1.0f};
    Quat rotation = QuatIdentity();
};
// Starts from the leaf's local values and applies one parent at a time, scale first, then
// rotation, then offset. With the root moved to (5, 1, 0), the leaf's (0, 0, 2) becomes (1, 0, 2)
// under Mid and (6, 1, 2) in the world. Scales are multiplied axis by axis, without regard to
// rotation.
Fresh Recompute(const GameObject& o) {
    Fresh f{o.transform().localPosition(), o.transform().localScale(), o.transform().localRotation()};
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        const Transform& t = p->transform();
        f.position = t.localPosition() + t.localRotation() * (t.localScale() * f.position);
        f.rotation = t.localRotation() * f.rotation;
        f.scale = t.localScale() * f.scale;
    }
    return f;
}

// The change is a function on the fixture, whose members are public so that these functions can
// reach them.
struct Change {
    const char* name;
    std::function<void(KeptWorld&)> apply;
};

class KeptWorldChanges : public KeptWorld, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptWorldChanges, LeafFollowsAChangeAboveIt) {
    ReadAll();
    GetParam().apply(*this);
    const Fresh want = Recompute(leaf);
    const Transform& t = leaf.transform();
    EXPECT_NEAR(glm::length(t.position() - want.position), 0, 1e-4f);
    // Column 3 of the matrix holds the translation, so the matrix and the position must agree.
    EXPECT_NEAR(glm::length(Vec3(t.LocalToWorld()[3]) - want.position), 0, 1e-4f);
    EXPECT_NEAR(glm::length(t.InverseTransformPoint(want.position)), 0, 1e-4f) << "the inverse follows too";
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), glm::normalize(want.rotation))), 1, 1e-5f);
    EXPECT_NEAR(glm::length(t.lossyScale() - want.scale), 0, 1e-5f);
}

// Passing false to SetParent keeps the local values, so Mid under Other carries the leaf to (1, 0,
// 102). The cases cover a change at the root, one at Mid, and a new parent for either Mid or the
// leaf.
INSTANTIATE_TEST_SUITE_P(
    Transform, KeptWorldChanges,
    ::testing::Values(
        Change{"RootMoved", [](KeptWorld& w) { w.root.transform().SetPosition({5, 1, 0}); }},
        Change{"RootTurned", [](KeptWorld& w) { w.root.transform().SetRotation(Euler(0, 90, 0)); }},
        Change{"RootScaled", [](KeptWorld& w) { w.root.transform().SetLocalScale({2, 3, 4}); }},
        Change{"MidTranslated", [](KeptWorld& w) { w.mid.transform().Translate({0, 2, 0}); }},
        Change{"MidRotatedAround", [](KeptWorld& w) { w.mid.transform().RotateAround({0, 0, 0}, Dir::Up, 45); }},
        Change{"MidLooksAt", [](KeptWorld& w) { w.mid.transform().LookAt({10, 3, 4}); }},
        Change{"MidMovedUnderOther", [](KeptWorld& w) { w.mid.SetParent(&w.other, false); }},
        Change{"MidMovedUnderOtherKeepingPose", [](KeptWorld& w) {
                   w.other.transform().SetRotation(Euler(30, 0, 0));
                   w.mid.SetParent(&w.other);
               }},
        Change{"LeafToTheRoot", [](KeptWorld& w) { w.leaf.SetParent(nullptr, false); }},
        Change{"ChainChangedTwice", [](KeptWorld& w) {
                   w.root.transform().SetPosition({1, 1, 1});
                   (void)w.leaf.transform().position();  // kept again in between
                   // The read just before this kept the values again, so a second change must
                   // discard them as the first did.
                   w.mid.transform().SetLocalRotation(Euler(0, 0, 90));
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Each step relies on the state left by the one before, and the checks in between are also the
// reads that keep an answer for the next step to overturn.
TEST_F(KeptWorld, ActiveInHierarchyFollowsActivationAndParents) {
    ReadAll();
    EXPECT_TRUE(leaf.activeInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy()) << "a parent two levels up switched off";
    EXPECT_TRUE(other.activeInHierarchy()) << "an object elsewhere keeps its answer";
    mid.SetParent(&other);
    EXPECT_TRUE(leaf.activeInHierarchy()) << "moved under an active parent";
    other.SetActive(false);
    EXPECT_FALSE(mid.activeInHierarchy());
    // Root is still switched off at this point, so Mid goes from one inactive parent to another,
    // and only the next line makes the leaf active again.
    mid.SetParent(&root);
    root.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    auto& late = rt.CreateObject("Late", &leaf);
    EXPECT_TRUE(late.activeInHierarchy());
    mid.SetActive(false);
    EXPECT_FALSE(late.activeInHierarchy()) << "a child added after the reads";
}

}  // namespace
}  // namespace eng
