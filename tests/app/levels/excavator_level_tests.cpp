// The excavator's levels played by their scripts: the prefab's clips and end events in play, where
// the rocks end, which machine is active, the hand-over to the truck, and the same log twice.
#include <gtest/gtest.h>

#include "game/excavator/excavator_script.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/anim/animator.h"
#include "platform/ui/widgets.h"
#include "tests/app/levels/level_run.h"

namespace levels {
namespace {

using excavator::ExcavatorScript;
using truck::ZelkTruckController;

// The level ids of the excavator's levels (tools/scenegen/levels.py).
constexpr int kCourse = 10, kLift = 11, kTogether = 12;

std::string Root(int level) { return "Levels/Level" + std::to_string(level) + "/"; }
std::string Script(int level) {
    return level == kCourse ? "assets/scripts/excavator-course.txt"
           : level == kLift ? "assets/scripts/excavator-lift.txt"
                            : "assets/scripts/excavator-truck.txt";
}

bool InsidePaint(eng::GameObject& zone, eng::Vec3 p) {
    const eng::Vec3 size = zone.Find("Paint")->GetComponent<eng::MeshRenderer>()->size;
    const eng::Vec3 local = zone.transform().InverseTransformPoint(p);
    return std::fabs(local.x) < size.x / 2 && std::fabs(local.z) < size.z / 2;
}

TEST(ExcavatorLevels, TheExcavatorIsTheActiveMachineAndItsStartRaisesTheBoom) {
    LevelRun run("excavator_start");
    ASSERT_TRUE(run.Start("dozer", kCourse));
    run.Simulate(1.0);
    eng::GameObject& x = *run.rt().Find(Root(kCourse) + "Excavator");
    EXPECT_TRUE(x.GetComponent<ExcavatorScript>()->isActiveAndEnabled());
    EXPECT_TRUE(x.Find("ExcavatorCanvas")->GetComponent<eng::Canvas>()->enabled());
    auto* anim = x.GetComponent<eng::Animator>();
    EXPECT_EQ(anim->CurrentState(0), "BigOpen");
    EXPECT_EQ(anim->GetInteger("BigArmPosition"), 2) << "the start state ran to the boom's upper end";
    EXPECT_EQ(anim->GetFloat("BigArmSpeed"), 0);
    EXPECT_TRUE(run.rt().Find(Root(kCourse) + "LevelUI/Helper")->activeInHierarchy()) << "the hint is shown";
}

TEST(ExcavatorLevels, ArmEndsReachedByKeysAreWrittenBackByTheEndEvents) {
    LevelRun run("excavator_ends");
    ASSERT_TRUE(run.Start("dozer", kLift, Script(kLift)));
    run.Simulate(9.6);  // stick out, bucket open and boom down, each to its end
    auto* anim = run.rt().Find(Root(kLift) + "Excavator")->GetComponent<eng::Animator>();
    EXPECT_EQ(anim->GetInteger("SmallArmPosition"), 2);
    EXPECT_EQ(anim->GetInteger("ShovelPosition"), 2);
    EXPECT_EQ(anim->GetInteger("BigArmPosition"), 0);
    // The bucket's floor lies on the ground with its mouth forward.
    eng::Transform& floor = run.rt().Find(Root(kLift) + "Excavator/Upper/Boom/Stick/Bucket/Floor")->transform();
    EXPECT_NEAR(floor.position().y, 0.0f, 0.1f);
    EXPECT_GT(floor.up().y, 0.99f);
}

struct Rock {
    const char* name;
    int level;
    double playTo;  // after the last drop, before NEXT
};

class ExcavatorDelivery : public ::testing::TestWithParam<Rock> {};

TEST_P(ExcavatorDelivery, RockRestsInsideTheGoalZone) {
    const Rock r = GetParam();
    LevelRun run(std::string("excavator_rock_") + r.name);
    ASSERT_TRUE(run.Start("dozer", r.level, Script(r.level))) << run.error;
    run.Simulate(r.playTo);
    eng::GameObject* rock = run.rt().Find(Root(r.level) + r.name);
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(InsidePaint(*run.rt().Find(Root(r.level) + "Goal"), rock->transform().position()));
    EXPECT_LT(rock->transform().position().y, 2.2f) << "resting, not in the bucket";
}

INSTANTIATE_TEST_SUITE_P(Levels, ExcavatorDelivery,
                         ::testing::Values(Rock{"Rock1", kLift, 23.0}, Rock{"Rock2", kLift, 23.0},
                                           Rock{"Rock", kTogether, 66.0}),
                         [](const auto& info) {
                             return std::string(info.param.name) + "Level" + std::to_string(info.param.level);
                         });

struct Shift {
    const char* name;
    int level;
    eng::Vec3 by;
};

class ExcavatorRocksShifted : public ::testing::TestWithParam<Shift> {};

// The scripts are not tuned to the centimetre: rocks lying a little nearer, farther or to one side still
// slide into the bucket and reach the zone (level 11) or the trailer that is towed in (level 12).
TEST_P(ExcavatorRocksShifted, TheScriptStillDeliversThem) {
    LevelRun run(std::string("excavator_shift_") + GetParam().name);
    const Shift& c = GetParam();
    ASSERT_TRUE(run.Start("dozer", c.level, Script(c.level))) << run.error;
    eng::Log::BeginCapture();
    run.Simulate(0.2);
    for (const char* r : {"Rock", "Rock1", "Rock2"})
        if (eng::GameObject* o = run.rt().Find(Root(c.level) + r))
            o->transform().SetPosition(o->transform().position() + c.by);
    run.Simulate(c.level == kLift ? 23.0 : 66.0);
    EXPECT_TRUE(eng::Log::CapturedContains(c.level == kLift ? "Kargo Bırakıldı2" : "Level Tamamlandı"));
    eng::Log::EndCapture();
}

INSTANTIATE_TEST_SUITE_P(
    Rocks, ExcavatorRocksShifted,
    ::testing::Values(Shift{"liftNearer", kLift, {0, 0, -0.3f}}, Shift{"liftFarther", kLift, {0, 0, 0.3f}},
                      Shift{"liftLeft", kLift, {-0.1f, 0, 0}}, Shift{"liftRight", kLift, {0.1f, 0, 0}},
                      Shift{"trailerNearer", kTogether, {0, 0, -0.3f}},
                      Shift{"trailerFarther", kTogether, {0, 0, 0.3f}}, Shift{"trailerLeft", kTogether, {-0.1f, 0, 0}},
                      Shift{"trailerRight", kTogether, {0.1f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExcavatorLevels, TheMachineWindowHandsOverFromTheExcavatorToTheTruck) {
    LevelRun run("excavator_handover");
    ASSERT_TRUE(run.Start("dozer", kTogether));
    run.Simulate(0.5);
    const std::string L = Root(kTogether);
    eng::GameObject& x = *run.rt().Find(L + "Excavator");
    eng::GameObject& truck = *run.rt().Find(L + "Truck");
    EXPECT_TRUE(x.GetComponent<ExcavatorScript>()->enabled());
    EXPECT_FALSE(truck.GetComponent<ZelkTruckController>()->enabled());
    EXPECT_EQ(int(truck.GetComponent<eng::Rigidbody>()->constraints), 126) << "frozen until chosen";
    ASSERT_TRUE(run.ui().PressButtonByPath(L + "LevelUI/Helper/Close", true));  // the hint covers the controls
    ASSERT_TRUE(run.ui().PressButtonByPath(L + "LevelUI/Helper/Close", false));
    run.Simulate(0.1);
    ASSERT_TRUE(run.ui().PressButtonByPath(L + "Select/Window/TruckButton", true));
    ASSERT_TRUE(run.ui().PressButtonByPath(L + "Select/Window/TruckButton", false));
    run.Simulate(0.5);
    EXPECT_FALSE(x.GetComponent<ExcavatorScript>()->enabled()) << "its keys stay quiet";
    EXPECT_FALSE(x.Find("ExcavatorCanvas")->GetComponent<eng::Canvas>()->enabled());
    EXPECT_TRUE(truck.GetComponent<ZelkTruckController>()->enabled());
    EXPECT_TRUE(truck.Find("Controls")->GetComponent<eng::Canvas>()->enabled());
    EXPECT_TRUE(run.rt().Find(L + "Camera")->activeSelf()) << "the camera behind the truck";
    EXPECT_FALSE(run.rt().Find(L + "SideView")->activeSelf());
    // The excavator no longer answers its drive keys.
    eng::Vec3 at = x.transform().position();
    run.input().PressKey(eng::Key::Q);
    run.input().PressKey(eng::Key::E);
    run.Simulate(1.0);
    EXPECT_EQ(x.transform().position(), at);
}

TEST(ExcavatorLevels, TheTrailerTowedInWithoutTheRockDoesNotWin) {
    LevelRun run("excavator_no_rock");
    ASSERT_TRUE(run.Start("dozer", kTogether, Script(kTogether))) << run.error;
    eng::Log::BeginCapture();
    run.Simulate(1.0);
    // The rock is taken away before the excavator reaches it; the truck part of the script still tows
    // the empty trailer into the zone.
    run.rt().Find(Root(kTogether) + "Rock")->transform().SetPosition({-30, 0.3f, -30});
    run.Simulate(65.0);
    EXPECT_FALSE(eng::Log::CapturedContains("Kargo Bırakıldı"));
    EXPECT_FALSE(eng::Log::CapturedContains("Level Tamamlandı"));
    EXPECT_GT(run.rt().Find(Root(kTogether) + "Trailer")->transform().position().z, 80) << "the trailer did arrive";
    eng::Log::EndCapture();
}

TEST(ExcavatorLevels, TheSameScriptGivesTheSameLogTwice) {
    auto play = [](const char* name) {
        LevelRun run(name);
        eng::Log::BeginCapture();
        EXPECT_TRUE(run.Start("dozer", kLift, Script(kLift))) << run.error;
        run.Simulate(23.0);
        std::vector<std::string> log = eng::Log::Captured();
        eng::Vec3 rock = run.rt().Find(Root(kLift) + "Rock1")->transform().position();
        log.push_back(std::to_string(rock.x) + " " + std::to_string(rock.y) + " " + std::to_string(rock.z));
        eng::Log::EndCapture();
        return log;
    };
    std::vector<std::string> first = play("excavator_same_a"), second = play("excavator_same_b");
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace levels

namespace levels {
namespace {

// The course's cones are light bodies: the excavator's kinematic undercarriage pushes one aside
// and the hit counts, so leaving the lane costs a star.
TEST(ExcavatorLevels, ACourseConeTheExcavatorRunsIntoIsPushedAsideAndCountsOneHit) {
    LevelRun run("excavator_cone");
    ASSERT_TRUE(run.Start("dozer", kCourse));
    run.Simulate(0.5);
    ASSERT_TRUE(run.ui().PressButtonByPath(Root(kCourse) + "LevelUI/Helper/Close", true));
    ASSERT_TRUE(run.ui().PressButtonByPath(Root(kCourse) + "LevelUI/Helper/Close", false));
    run.Simulate(0.5);
    eng::Transform& cone = run.rt().Find(Root(kCourse) + "Cone6")->transform();  // east side, 10 m up the lane
    const eng::Vec3 spot = cone.position();
    run.input().PressKey(eng::Key::Q);  // both tracks: up the lane
    run.input().PressKey(eng::Key::E);
    run.Simulate(6.5);
    run.input().ReleaseKey(eng::Key::Q);  // E alone: a quarter turn right, into the cone
    run.Simulate(3.0);
    run.input().PressKey(eng::Key::Q);
    run.Simulate(2.5);
    EXPECT_GT(eng::Distance(cone.position(), spot), 0.5f) << "the cone was pushed aside";
    flow::ParkingManager* m = run.Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->CollisionCount, 1);
    EXPECT_EQ(m->CollistionCountText->text, "1");
    EXPECT_EQ(run.store().GetInt("TotalCollisions"), 1);
}

}  // namespace
}  // namespace levels
