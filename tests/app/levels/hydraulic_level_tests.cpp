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

// These indices serve twice: Root() turns them into the scene path of the level, and Start()
// stores them as the level to play, so both always mean the same level.
constexpr int kDumpLevel = 8, kLoaderLevel = 9, kDigLevel = 15;

std::string Root(int level) { return "Levels/Level" + std::to_string(level); }

/// Loads of the level whose origin lies on the zone's painted floor and low on the ground.
int LoadsInside(LevelRun& run, int level, const std::string& prefix, int count, const std::string& zonePath) {
    eng::GameObject* zone = run.rt().Find(zonePath);
    // A missing zone gives -1, which fails both the "exactly 0" and the "at least n" checks, so it
    // can't pass for an empty zone.
    if (!zone) return -1;
    const eng::Vec3 size = zone->Find("Paint")->GetComponent<eng::MeshRenderer>()->size;
    int inside = 0;
    for (int i = 0; i < count; ++i) {
        eng::GameObject* load = run.rt().Find(Root(level) + "/" + prefix + std::to_string(i));
        if (!load) continue;
        // Measuring in the zone's own frame lets the half-size test hold however the zone is
        // turned.
        const eng::Vec3 local = zone->transform().InverseTransformPoint(load->transform().position());
        // Only the load's origin counts, so one may overhang the edge. The height is a world
        // height: a load still up in a bed above the zone is left out.
        if (std::fabs(local.x) < size.x / 2 && std::fabs(local.z) < size.z / 2 && load->transform().position().y < 0.6f)
            ++inside;
    }
    return inside;
}

/// Clods of the dig level riding in the bed of its truck inside the goal's painted floor.
int LoadsInsideBed(LevelRun& run, const std::string& root) {
    eng::GameObject* zone = run.rt().Find(root + "/Goal");
    const eng::Vec3 size = zone->Find("Paint")->GetComponent<eng::MeshRenderer>()->size;
    int inside = 0;
    for (int i = 0; i < 4; ++i) {
        const eng::Vec3 p = run.rt().Find(root + "/Soil" + std::to_string(i))->transform().position();
        const eng::Vec3 local = zone->transform().InverseTransformPoint(p);
        // The floor test matches LoadsInside, but the height test is reversed: above 1.2 m a clod
        // is being carried, while one that fell on the zone's ground is not counted.
        if (std::fabs(local.x) < size.x / 2 && std::fabs(local.z) < size.z / 2 && p.y > 1.2f) ++inside;
    }
    return inside;
}

TEST(DumpLevel, TheTippedBedSpillsItsLoadIntoTheZoneAndTheTailgateOpened) {
    LevelRun run("dump_level");
    ASSERT_TRUE(run.Start("dozer", kDumpLevel, "assets/scripts/dump-truck-tip.txt")) << run.error;
    run.Simulate(7.5);
    const std::string truck = Root(kDumpLevel) + "/DumpTruck";
    // Checked while the load should still be aboard, so the loads found after tipping must have
    // arrived in between.
    EXPECT_EQ(LoadsInside(run, kDumpLevel, "Load", 6, Root(kDumpLevel) + "/Goal"), 0) << "nothing spilled on the way";
    // The closed tailgate has to be active first, or finding it inactive later would not show that
    // it opened.
    ASSERT_TRUE(run.rt().Find(truck + "/Bed/Tailgate")->activeSelf());
    // Simulate() continues from where the last call ended, so this reaches 7.5 + 6.2 = 13.7 s of
    // the script. Retiming the script means retiming these calls.
    run.Simulate(6.2);  // just before NEXT
    auto* bed = run.rt().Find(truck + "/Bed")->GetComponent<RotatingMechanicalPartKamyon>();
    ASSERT_NE(bed, nullptr);
    // The bed is still being driven at this moment.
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
    // Euler angles may come back as 0 to 360, where an arm raised by 10 degrees reads 350 and
    // would pass a plain "greater than 8". Wrapped to a signed angle it is -10 and fails.
    EXPECT_GT(eng::SignedAngle180(run.rt().Find(arm)->transform().localEulerAngles().x), 8) << "lowered";
    // 12.0 s in all, counted from the start of the script.
    run.Simulate(9.6);
    EXPECT_GE(LoadsInside(run, kLoaderLevel, "Stone", 6, Root(kLoaderLevel) + "/Goal"), 3);
}

TEST(DigLevel, TheRearBucketFillsTheTruckThenTheTruckTakesTheClodsIntoTheZone) {
    LevelRun run("dig_level");
    // Capture starts before the level does, so the zero count of delivery lines below covers the
    // whole run.
    eng::Log::BeginCapture();
    ASSERT_TRUE(run.Start("dozer", kDigLevel, "assets/scripts/backhoe-dig-and-haul.txt")) << run.error;
    const std::string root = Root(kDigLevel);
    EXPECT_FALSE(run.rt().Find(root + "/DumpTruck/Drive")->activeSelf()) << "the truck waits, switched off";
    run.Simulate(23.5);  // the bucket has opened over the bed
    int inBed = 0;
    for (int i = 0; i < 4; ++i) {
        const eng::Vec3 p = run.rt().Find(root + "/Soil" + std::to_string(i))->transform().position();
        const eng::Vec3 local = run.rt().Find(root + "/DumpTruck")->transform().InverseTransformPoint(p);
        // A box in the truck's own frame, 2.2 m wide and 4.4 m long, that follows the truck
        // wherever it stands; the height limit leaves out clods lying beside or under it.
        if (std::fabs(local.x) < 1.1f && local.z > -3.0f && local.z < 1.4f && local.y > 1.3f) ++inBed;
    }
    EXPECT_GE(inBed, 2) << "dug with the rear arm and dropped in the bed";
    // Clods in the waiting truck must not count as delivered before it has driven to the goal.
    EXPECT_EQ(eng::Log::CapturedCount("Kargo Bırakıldı"), 0);
    run.Simulate(1.0);  // KAMYON: the truck drives, the backhoe rests
    EXPECT_TRUE(run.rt().Find(root + "/DumpTruck/Drive")->activeSelf());
    EXPECT_FALSE(run.rt().Find(root + "/Backhoe/Drive")->activeSelf());
    EXPECT_TRUE(run.rt().Find(root + "/TruckCamera")->activeSelf());
    // 23.5 + 1.0 + 8.5 = 33.0 s into the script.
    run.Simulate(8.5);  // just before NEXT
    EXPECT_GE(LoadsInsideBed(run, root), 2);
    EXPECT_TRUE(eng::Log::CapturedContains("Level Tamamlandı"));
    eng::Log::EndCapture();
}

}  // namespace
}  // namespace levels
