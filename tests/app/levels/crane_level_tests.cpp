// The crane levels played by their scripts up to the moment before NEXT: where the loads end,
// what the zones did, and how the two-machine level starts.
#include <gtest/gtest.h>

#include "game/control/menu_scene_sym.h"
#include "game/crane/cargo.h"
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/ui/widgets.h"
#include "tests/app/levels/level_run.h"

using namespace control;
using namespace crane;
using namespace truck;

namespace levels {
namespace {

// A load released inside a zone: its origin lies within the zone's painted floor.
struct Delivery {
    // Also picks the script: 4 plays assets/scripts/level4.txt.
    int level;
    double playTo;     // seconds: after the last release, before NEXT
    const char* load;  // the load's object name (a lifted load leaves its level root)
    const char* zone;  // the zone's path
};

// The point is taken into the zone's own space, so a turned zone is measured along its own sides.
// With a paint 5 wide, a local x of 2.4 is inside and 2.5 is not. Height is ignored, and only the
// one point is tested, so a load may still overhang the edge.
bool InsidePaint(eng::GameObject& zone, eng::Vec3 p) {
    const eng::Vec3 size = zone.Find("Paint")->GetComponent<eng::MeshRenderer>()->size;
    const eng::Vec3 local = zone.transform().InverseTransformPoint(p);
    return std::fabs(local.x) < size.x / 2 && std::fabs(local.z) < size.z / 2;
}

class CraneDelivery : public ::testing::TestWithParam<Delivery> {};

// Each case plays its level from the start in a run of its own, so level 6 is played once for
// CrateA and once for CrateB.
TEST_P(CraneDelivery, LoadRestsFreeInsideItsZone) {
    const Delivery d = GetParam();
    LevelRun run("crane_delivery" + std::to_string(d.level));
    ASSERT_TRUE(run.Start("dozer", d.level, "assets/scripts/level" + std::to_string(d.level) + ".txt")) << run.error;
    run.Simulate(d.playTo);
    // Searched by bare name because the load no longer has to be under the level's root; the zone
    // stays put and is found by its path.
    eng::GameObject* load = run.rt().FindByName(d.load);
    eng::GameObject* zone = run.rt().Find(d.zone);
    ASSERT_TRUE(load && zone);
    // True means the load is free and false means it hangs on the hook, whatever the name
    // suggests.
    EXPECT_TRUE(load->GetComponent<Cargo>()->connectedS_Bool) << "released from the hook";
    EXPECT_TRUE(InsidePaint(*zone, load->transform().position())) << d.load << " in " << d.zone;
    // InsidePaint does not look at height, so this is what tells a load set down in the zone from
    // one held high above it.
    EXPECT_LT(load->transform().position().y, 1.2f) << "standing on the ground";
}

INSTANTIATE_TEST_SUITE_P(Levels, CraneDelivery,
                         ::testing::Values(Delivery{4, 31.8, "Crate", "Levels/Level4/Goal"},
                                           Delivery{6, 50.3, "CrateA", "Levels/Level6/Goal"},
                                           Delivery{6, 50.3, "CrateB", "Levels/Level6/GoalB"},
                                           Delivery{7, 55.8, "Sacks", "Levels/Level7/Goal"},
                                           Delivery{7, 55.8, "Crate", "Levels/Level7/Goal"}),
                         [](const auto& info) {
                             // Level and load together keep the names apart, as in Level7Sacks and
                             // Level7Crate. The level alone would repeat, and gtest does not
                             // accept duplicate names.
                             return "Level" + std::to_string(info.param.level) + info.param.load;
                         });

// Played without a script, so no machine has been chosen when the checks run: both must be idle
// and the window must offer the two of them.
TEST(CraneLevels, TwoMachineLevelStartsWithBothMachinesOff) {
    LevelRun run("crane_level5_start");
    ASSERT_TRUE(run.Start("dozer", 5));
    run.Simulate(1.0);
    const std::string L = "Levels/Level5/";
    eng::GameObject& crane = *run.rt().Find(L + "CraneTruck");
    eng::GameObject& truck = *run.rt().Find(L + "Truck");
    EXPECT_FALSE(crane.GetComponent<ZelkCompactCar>()->enabled());
    EXPECT_FALSE(crane.GetComponent<ZelkCompactCrane>()->enabled());
    EXPECT_FALSE(crane.GetComponent<ZelkCompactSupport>()->enabled());
    EXPECT_FALSE(crane.Find("CraneCanvas")->GetComponent<eng::Canvas>()->enabled());
    EXPECT_FALSE(crane.Find("Turntable/Hook")->GetComponent<ZelkCompactHook>()->blockRay_Bool);
    EXPECT_FALSE(truck.GetComponent<ZelkTruckController>()->enabled());
    EXPECT_FALSE(truck.Find("Controls")->GetComponent<eng::Canvas>()->enabled());
    // All three position axes and all three rotation axes are locked. Switching the controller off
    // does not by itself hold a physics body in place, so the freeze is checked separately.
    EXPECT_EQ(int(truck.GetComponent<eng::Rigidbody>()->constraints),
              eng::rigidbody_constraints::FreezePosition | eng::rigidbody_constraints::FreezeRotation)
        << "the truck body frozen";
    // An active object with its Image switched off would still not be seen, hence both conditions.
    eng::GameObject& window = *run.rt().Find(L + "Select/Window");
    EXPECT_TRUE(window.activeInHierarchy() && window.GetComponent<eng::Image>()->enabled());
    EXPECT_TRUE(window.Find("CraneButton")->activeInHierarchy());
    EXPECT_TRUE(window.Find("TruckButton")->activeInHierarchy());
}

TEST(CraneLevels, LoadedTrailerIsTowedIntoTheZoneByTheTruck) {
    LevelRun run("crane_level5_tow");
    // Capturing starts before the level does, so messages logged while it loads are kept as well.
    eng::Log::BeginCapture();
    ASSERT_TRUE(run.Start("dozer", 5, "assets/scripts/level5.txt")) << run.error;
    run.Simulate(77.0);
    const std::string L = "Levels/Level5/";
    eng::GameObject* crate = run.rt().FindByName("Crate");
    ASSERT_NE(crate, nullptr);
    eng::GameObject* trailer = run.rt().Find(L + "Trailer");
    bool onTrailer = false;
    // Walks up from the crate's parent to the root, so the crate may sit at any depth below the
    // trailer.
    for (eng::GameObject* p = crate->parent(); p; p = p->parent()) onTrailer |= p == trailer;
    EXPECT_TRUE(onTrailer) << "the crate rides on the trailer";
    // With no body of its own the crate is carried by its parent and physics cannot slide it off
    // on the way.
    EXPECT_EQ(crate->GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_GT(crate->transform().position().z, 60.0f) << "and came along";
    // The zone is tested against the trailer's origin, not the crate's; the crate is covered by
    // the parent check above.
    EXPECT_TRUE(InsidePaint(*run.rt().Find(L + "Goal"), trailer->transform().position()));
    EXPECT_TRUE(run.rt().Find(L + "Truck/Controls")->GetComponent<eng::Canvas>()->enabled()) << "truck mode";
    EXPECT_FALSE(run.rt().Find(L + "CraneTruck/CraneCanvas")->GetComponent<eng::Canvas>()->enabled());
    EXPECT_TRUE(run.rt().Find("UI/CargoFinish")->activeSelf());
    EXPECT_TRUE(eng::Log::CapturedContains("Kargo Bırakıldı1"));
    eng::Log::EndCapture();
}

// One run checked at two moments: after the sacks, when the zone must still take loads, and after
// the crate, when it must not.
TEST(CraneLevels, CrateHidesThePointerAndClosesTheZoneAfterTheSecondKind) {
    LevelRun run("crane_level7");
    ASSERT_TRUE(run.Start("dozer", 7, "assets/scripts/level7.txt")) << run.error;
    const std::string goal = "Levels/Level7/Goal";
    run.Simulate(30.0);  // the sacks (second load kind) are in
    EXPECT_TRUE(run.rt().Find(goal + "/Pointer")->activeSelf()) << "the second kind leaves the pointer";
    // GetComponent also returns components that are switched off, so null further down means the
    // collider has been removed from the zone, not just disabled.
    EXPECT_NE(run.rt().Find(goal)->GetComponent<eng::BoxCollider>(), nullptr) << "and the zone open";
    EXPECT_FALSE(run.rt().Find("UI/CargoFinish")->activeSelf());
    // 30.0 + 25.8 = 55.8 s, the same stop as the level 7 deliveries above: the crate is released
    // and NEXT is not yet pressed.
    run.Simulate(25.8);
    EXPECT_FALSE(run.rt().Find(goal + "/Pointer")->activeSelf());
    EXPECT_EQ(run.rt().Find(goal)->GetComponent<eng::BoxCollider>(), nullptr) << "the zone is closed";
    EXPECT_TRUE(run.rt().Find("UI/CargoFinish")->activeSelf());
}

}  // namespace
}  // namespace levels
