// The site ends at its fences: a truck driven flat out along the road, forward or in reverse,
// comes to rest against the fence instead of leaving the yard.
#include <gtest/gtest.h>

#include "tests/app/levels/level_run.h"

namespace levels {
namespace {

struct BoundCase {
    const char* name;
    const char* script;
    float fenceZ;     // where the fence stands across the road
    float direction;  // +1 driving north, -1 reversing south
};

class SiteBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(SiteBounds, TruckStopsAtTheFence) {
    const BoundCase c = GetParam();
    LevelRun run(c.name);
    ASSERT_TRUE(run.Start("dozer", 0, c.script)) << run.error;
    eng::GameObject* truck = run.rt().Find("Levels/Level0/Truck");
    ASSERT_NE(truck, nullptr);
    run.Simulate(38);
    float z = truck->transform().position().z;
    // It got there (the fence is the only thing across the road) and it is still inside.
    EXPECT_GT(z * c.direction, c.fenceZ * c.direction - 8.0f) << "truck at z " << z;
    EXPECT_LT(z * c.direction, c.fenceZ * c.direction - 3.0f) << "truck at z " << z;
    EXPECT_NEAR(truck->transform().position().x, 0.0f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Road, SiteBounds,
    ::testing::Values(BoundCase{"North", "tests/app/levels/data/drive-north.txt", 170.0f, 1.0f},
                      BoundCase{"South", "tests/app/levels/data/drive-south.txt", -50.0f, -1.0f}),
    [](const ::testing::TestParamInfo<BoundCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace levels
