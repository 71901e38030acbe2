// The cargo prefabs: each loads by its own field names, is a hookable "Cargo" with four
// lifting points on its top face, and hangs from the hook without a jerk when attached.
#include <gtest/gtest.h>

#include "platform/scene_io/scene_file.h"
#include "tests/game/crane/hook_rig.h"

using eng::Vec3;
using hook_test::HookRig;

namespace {

// rootName is used three ways: the expected object name, the name the hook's ray must report, and
// the test's name suffix. It must therefore stay unique and hold nothing but letters, digits or
// underscores.
struct PrefabCase {
    const char* file;
    const char* rootName;
};

class CargoPrefab : public ::testing::TestWithParam<PrefabCase> {};

}  // namespace

// Lets the released hook settle, loads the prefab under it, checks its parts, then attaches it and
// measures how far it moved. The attach key is not set here, so the prefab itself must carry the
// one the rig taps.
TEST_P(CargoPrefab, HookableLoadWithFourPointsOnItsTopThatHangsWithoutAJerk) {
    hook_test::RegisterForPrefabs();
    HookRig r;
    r.Rope() = 1.0f;
    r.ReleaseHook();
    r.Run(1.0);
    const Vec3 p = r.ropePoint->position();
    std::string error;
    // The load's origin is its top face, so this leaves 0.6 between the rope point and the load,
    // within reach of the hook's ray.
    eng::GameObject* load = eng::InstantiatePrefab(r.rt, GetParam().file, nullptr, p - Vec3(0, 0.6f, 0),
                                                   eng::QuatIdentity(), error);
    ASSERT_NE(load, nullptr) << error;
    EXPECT_EQ(load->name, GetParam().rootName);
    EXPECT_EQ(load->tag, "Cargo");
    EXPECT_EQ(load->layer(), 12);
    auto* cargo = load->GetComponent<Cargo>();
    ASSERT_NE(cargo, nullptr);
    auto* body = load->GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 50.0f);
    auto* box = load->GetComponent<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A box 0.8 high, for example, needs its centre at y -0.4 for the sum to be 0.
    EXPECT_NEAR(box->center->y + box->size->y / 2, 0.0f, 1e-5f) << "origin at the top face";
    for (const auto* point : {&cargo->pointLine1, &cargo->pointLine2, &cargo->pointLine3, &cargo->pointLine4}) {
        const Vec3 local = (*point)->localPosition();
        EXPECT_FLOAT_EQ(local.y, 0.0f);
        EXPECT_LT(std::abs(local.x), box->size->x / 2);
        EXPECT_LT(std::abs(local.z), box->size->z / 2);
    }
    // The hook and the switcher belong to the rig, so these links are made after loading.
    cargo->scriptM2 = r.hook;
    cargo->scriptM3 = r.switcher;
    // The stand's top meets the load's underside, one box height below its origin. Without it the
    // load would fall during the half second in which the ray finds it.
    r.AddStand("Stand", load->transform().position() - Vec3(0, box->size->y, 0), {5, 1, 5});
    r.Run(0.5);
    ASSERT_EQ(r.hook->nameSupportPaltform, GetParam().rootName);
    // Taken after the load has settled on the stand, so the distance below measures the attaching
    // alone.
    const Vec3 before = load->transform().position();
    r.Tap(hook_test::keys::attach);
    ASSERT_FALSE(cargo->connectedS_Bool);
    r.Run(0.5);
    EXPECT_LT(eng::Distance(load->transform().position(), before), 0.03f);
    EXPECT_EQ(r.ropePoint->gameObject().GetComponent<eng::LineRenderer>()->positionCount(), 8);
}

INSTANTIATE_TEST_SUITE_P(Prefabs, CargoPrefab,
                         ::testing::Values(PrefabCase{"prefabs/cargo-crate.json", "Crate"},
                                           PrefabCase{"prefabs/cargo-pallet.json", "Pallet"},
                                           PrefabCase{"prefabs/cargo-pipes.json", "PipeBundle"}),
                         [](const auto& info) { return std::string(info.param.rootName); });
