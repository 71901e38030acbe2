// The hydraulic machines' levels played by their scripts up to the moment before NEXT: where the
// loose loads end, what the bed and the bucket did on the way.
#include <gtest/gtest.h>

#include <string>

#include "game/hydraulics/dump_truck_controller.h"
#include "game/hydraulics/mechanical_part.h"
#include "platform/render/render.h"
#include "tests/app/levels/level_run.h"

using namespace hydraulics;

namespace levels {
namespace {

constexpr int kDumpLevel = 8, kLoaderLevel = 9;

std::string Root(int level) { return "Levels/Level" + std::to_string(level); }

/// Loads of the level whose origin lies on the zone's painted floor and low on the ground.
int LoadsInside(LevelRun& run, int level, const std::string& prefix, int count, const std::string& zonePath) {
    eng::GameObject* zone = run.rt().Find(zonePath);
    if (!zone) return -1;
    const eng::Vec3 size = zone->Find("Paint")->GetComponent<eng::MeshRenderer>()->size;
    int inside = 0;
    for (int i = 0; i < count; ++i) {
        eng::GameObject* load = run.rt().Find(Root(level) + "/" + prefix + std::to_string(i));
        if (!load) continue;
        const eng::Vec3 local = zone->transform().InverseTransformPoint(load->transform().position());
        if (std::fabs(local.x) < size.x / 2 && std::fabs(local.z) < size.z / 2 && load->transform().position().y < 0.6f)
            ++inside;
    }
    return inside;
}

TEST(DumpLevel, TheTippedBedSpillsItsLoadIntoTheZoneAndTheTailgateOpened) {
    LevelRun run("dump_level");
    ASSERT_TRUE(run.Start("dozer", kDumpLevel, "assets/scripts/dump-truck-tip.txt")) << run.error;
    run.Simulate(7.5);
    const std::string truck = Root(kDumpLevel) + "/DumpTruck";
    EXPECT_EQ(LoadsInside(run, kDumpLevel, "Load", 6, Root(kDumpLevel) + "/Goal"), 0) << "nothing spilled on the way";
    ASSERT_TRUE(run.rt().Find(truck + "/Bed/Tailgate")->activeSelf());
    run.Simulate(6.2);  // just before NEXT
    auto* bed = run.rt().Find(truck + "/Bed")->GetComponent<RotatingMechanicalPartKamyon>();
    ASSERT_NE(bed, nullptr);
    EXPECT_GT(bed->MovementInput(), 0.5f);
    EXPECT_FALSE(run.rt().Find(truck + "/Bed/Tailgate")->activeSelf()) << "the bed's start of motion opened it";
    EXPECT_TRUE(run.rt().Find(truck + "/Bed/TailgateOpen")->activeSelf());
    EXPECT_GE(LoadsInside(run, kDumpLevel, "Load", 6, Root(kDumpLevel) + "/Goal"), 4);
}

TEST(LoaderLevel, TheFrontBucketPushesThreeStonesIntoTheZone) {
    LevelRun run("loader_level");
    ASSERT_TRUE(run.Start("dozer", kLoaderLevel, "assets/scripts/backhoe-front-loader.txt")) << run.error;
    run.Simulate(2.4);
    const std::string arm = Root(kLoaderLevel) + "/Backhoe/FrontLoader/Arm";
    EXPECT_GT(eng::SignedAngle180(run.rt().Find(arm)->transform().localEulerAngles().x), 8) << "lowered";
    run.Simulate(9.6);
    EXPECT_GE(LoadsInside(run, kLoaderLevel, "Stone", 6, Root(kLoaderLevel) + "/Goal"), 3);
}

}  // namespace
}  // namespace levels
