// Obstacle hits and the finish-zone triggers of a parking level.

#include "game/flow/collision_items.h"
#include "game/flow/parking_triggers.h"
#include "platform/physics/colliders.h"
#include "platform/render/light.h"
#include "tests/game/flow/parking_fixture.h"

namespace {

using flow_test::ParkingTest;

// Works on the parking fixture's level manager, m, which counts the hits that the obstacles
// report.
class ObstacleTest : public ParkingTest {
protected:
    flow::CollisionItem& Obstacle(const std::string& name) { return Object(name).AddComponent<flow::CollisionItem>(); }
    /// A collision of the vehicle (or an object with `tag`) with the obstacle starts now.
    void Hit(flow::CollisionItem& item, const std::string& tag = "Player") {
        // Uses an object that already carries the tag, so a "Player" hit comes from the scene's
        // vehicle if there is one; otherwise a stand-alone object is made. The collision goes
        // straight to the obstacle, without moving anything.
        auto* other = rt.FindWithTag(tag);
        if (!other) {
            other = &Object(tag + "Thing");
            other->tag = tag;
        }
        eng::Collision c;
        c.other = other;
        rt.SendCollision(item.gameObject(), c, true);
    }
};

TEST_F(ObstacleTest, EachHitCountsAndTheFourthFailsTheLevel) {
    auto& a = Obstacle("ConeA");
    auto& b = Obstacle("ConeB");
    rt.Frame(0.02);
    ASSERT_EQ(a.triggerManager.TryGet(), m) << "found through the tag \"Manager\"";

    Hit(a);
    Hit(b);
    Hit(a, "Trailer");  // only the vehicle counts
    EXPECT_EQ(m->CollisionCount, 2);
    EXPECT_EQ(m->CollistionCountText->text, "2");
    EXPECT_TRUE(m->AlarmSound->isPlaying());
    // Longer than the obstacles' three-second cool-down, so both can count again: the first two
    // hits gave 2, and the next two give 3 and 4.
    rt.Simulate(3.1);
    Hit(a);
    EXPECT_FALSE(Shown(m->FailedMenu)) << "three hits still play on";
    Hit(b);

    EXPECT_EQ(m->CollistionCountText->text, "4");
    EXPECT_EQ(store.GetInt("TotalCollisions"), 4);
    EXPECT_EQ(store.GetInt("TotalFailed"), 1);
    EXPECT_TRUE(Shown(m->FailedMenu));
    EXPECT_EQ(m->FailReasonText->text, "4 kez çarptın: en fazla 3 çarpma olur.") << "the panel says why";
    EXPECT_FALSE(Shown(m->Controller));
    EXPECT_TRUE(body->isKinematic);
    // The manager is removed with this frame, so m must not be used after it; the check searches
    // the object again instead.
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("Manager")->GetComponent<flow::ParkingManager>(), nullptr) << "the level manager is removed";
}

// Five different obstacles, so no cool-down holds a hit back, and no frame in between, so the
// manager still exists for the fifth. It has to ignore that hit itself, leaving the totals at 4
// collisions and 1 failure.
TEST_F(ObstacleTest, AFifthHitInTheSameStepIsNotASecondFailure) {
    auto& a = Obstacle("A");
    auto& b = Obstacle("B");
    auto& c = Obstacle("C");
    auto& d = Obstacle("D");
    auto& e = Obstacle("E");
    rt.Frame(0.02);
    for (auto* item : {&a, &b, &c, &d, &e}) Hit(*item);
    EXPECT_EQ(store.GetInt("TotalFailed"), 1);
    EXPECT_EQ(store.GetInt("TotalCollisions"), 4);
}

struct CoolDownCase {
    const char* name;
    // Waits add up: {0, 1.0, 1.5} puts the hits at 0, 1.0 and 2.5 seconds, all within one
    // cool-down, so one is counted.
    std::vector<std::pair<double, int>> hits;  // (seconds after the previous hit, obstacle 0 or 1)
    int counted;
};

class ObstacleCoolDownTest : public ObstacleTest, public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(ObstacleCoolDownTest, OneHitPerObstacleEveryThreeSeconds) {
    const auto& c = GetParam();
    // Two obstacles, to show that the cool-down belongs to each one: in the last row they are hit
    // at 0 and 1.0, and at 0.5 and 1.5 seconds, and count once each.
    flow::CollisionItem* items[] = {&Obstacle("Barrier"), &Obstacle("Cone")};
    rt.Frame(0.02);
    for (auto [wait, index] : c.hits) {
        rt.Simulate(wait);
        Hit(*items[index]);
    }
    EXPECT_EQ(m->CollisionCount, c.counted);
    EXPECT_EQ(store.GetInt("TotalCollisions"), c.counted);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, ObstacleCoolDownTest,
    ::testing::Values(CoolDownCase{"same obstacle within 3 s", {{0, 0}, {1.0, 0}, {1.5, 0}}, 1},
                      CoolDownCase{"same obstacle after 3 s", {{0, 0}, {3.1, 0}}, 2},
                      CoolDownCase{"same obstacle just before 3 s", {{0, 0}, {2.9, 0}}, 1},
                      CoolDownCase{"two obstacles at once", {{0, 0}, {0, 1}}, 2},
                      CoolDownCase{"two obstacles, each twice", {{0, 0}, {0.5, 1}, {0.5, 0}, {0.5, 1}}, 2}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "same
        // obstacle after 3 s" becomes "same_obstacle_after_3_s". Case names must stay distinct
        // after this replacement. The cast keeps negative char values out of isalnum, which is
        // undefined for them.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ObstacleTest, HitsAfterTheWinAreNotCounted) {
    auto& a = Obstacle("Cone");
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(4.2);
    // Confirms the win before the hit; otherwise a count of 0 would say nothing about the rule
    // tested here.
    ASSERT_TRUE(m->FinisheD);
    Hit(a);
    EXPECT_EQ(m->CollisionCount, 0);
    EXPECT_FALSE(Shown(m->FailedMenu));
}

TEST_F(ObstacleTest, CarObstacleBlinksItsAlarmLightsAndSoundsItsOwnSource) {
    auto& car = Object("ParkedCar");
    auto& item = car.AddComponent<flow::CollisionItemCar>();
    auto& own = car.AddComponent<eng::AudioSource>();
    own.clip = eng::AssetRef<eng::AudioClip>(eng::SynthClip("alarm"));
    // Silent until the hit, so a playing source afterwards is the obstacle's doing.
    own.playOnAwake = false;
    auto& left = Object("LampL").AddComponent<eng::Light>();
    auto& right = Object("LampR").AddComponent<eng::Light>();
    item.AlarmLights = {eng::Ref<eng::Light>(left), eng::Ref<eng::Light>(right)};
    item.AlarmDelay = 0.5f;
    rt.Frame(0.02);
    ASSERT_FALSE(own.isPlaying());

    Hit(item);
    EXPECT_TRUE(own.isPlaying());
    EXPECT_FALSE(left.enabled()) << "the first toggle comes at once";
    std::vector<bool> states;
    // Toggles come at 0, 0.5, 1.0 and 1.5 seconds. This offset puts the samples at 0.25, 0.75,
    // 1.25 and 1.75, midway between them, which gives off, on, off, on.
    rt.Simulate(0.25);  // sample between toggles
    for (int i = 0; i < 4; ++i) {
        states.push_back(left.enabled());
        EXPECT_EQ(left.enabled(), right.enabled());
        rt.Simulate(0.5);
    }
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));
    rt.Simulate(1.0);
    const bool before = left.enabled();
    // At 3.25 seconds the cool-down is over. The running rhythm toggles once in the next 0.4
    // seconds, at 3.5, so the state flips. A second rhythm started here would add a toggle at once
    // and cancel that change.
    Hit(item);  // after the cool-down: counted, but the lights keep one rhythm
    rt.Simulate(0.4);
    EXPECT_EQ(m->CollisionCount, 2);
    EXPECT_NE(left.enabled(), before);
}

// --- Finish-zone triggers ---

struct ParkingTriggerCase {
    // The trigger's number counts from 1, while the expected flag counts from 0.
    int tNum;
    const char* tag;
    int flag;  // 0..3 for t0..t3, -1 none
};

class ParkingTriggerTest : public ParkingTest, public ::testing::WithParamInterface<ParkingTriggerCase> {};

TEST_P(ParkingTriggerTest, SetsItsFlagWhileTheVehicleStaysAndClearsItOnLeaving) {
    const auto c = GetParam();
    auto& trigger = Object("Park").AddComponent<flow::ParkingTrigger>();
    trigger.tNum = c.tNum;
    trigger.tManager = *m;
    auto& other = Object("Other");
    other.tag = c.tag;
    auto& collider = other.AddComponent<eng::BoxCollider>();
    rt.Frame(0.02);
    auto flags = [&] { return std::vector<bool>{m->t0, m->t1, m->t2, m->t3}; };

    // Phase 1 is the stay event. No enter event is sent before it, so staying alone has to set the
    // flag.
    rt.SendTrigger(trigger.gameObject(), collider, 1);
    std::vector<bool> expected(4, false);
    if (c.flag >= 0) expected[size_t(c.flag)] = true;
    EXPECT_EQ(flags(), expected);
    rt.SendTrigger(trigger.gameObject(), collider, 2);
    EXPECT_EQ(flags(), std::vector<bool>(4, false));
}

// Numbers 1 and 2 answer to the vehicle, 3 and 4 to the trailer. Numbers outside 1 to 4, and the
// other tags tried here, set no flag.
INSTANTIATE_TEST_SUITE_P(Numbers, ParkingTriggerTest,
                         ::testing::Values(ParkingTriggerCase{1, "Player", 0}, ParkingTriggerCase{2, "Player", 1},
                                           ParkingTriggerCase{3, "Trailer", 2}, ParkingTriggerCase{4, "Trailer", 3},
                                           ParkingTriggerCase{5, "Player", -1}, ParkingTriggerCase{0, "Player", -1},
                                           ParkingTriggerCase{1, "Front", -1}, ParkingTriggerCase{2, "Car", -1}));

struct FrontBackCase {
    flow::TriggerType type;
    const char* tag;
    bool front, back;
};

class FrontBackTest : public ParkingTest, public ::testing::WithParamInterface<FrontBackCase> {};

// Unlike the numbered parking triggers, this one is tested with the enter event, phase 0. After
// the exit both flags must be false, also in the rows where neither was set.
TEST_P(FrontBackTest, SeesOnlyItsOwnEnd) {
    const auto c = GetParam();
    auto& trigger = Object("End").AddComponent<flow::TriggerFrontBack>();
    trigger.triggerType = c.type;
    trigger.manager = *m;
    auto& other = Object("Nose");
    other.tag = c.tag;
    auto& collider = other.AddComponent<eng::BoxCollider>();
    rt.Frame(0.02);
    rt.SendTrigger(trigger.gameObject(), collider, 0);
    EXPECT_EQ(m->tFront, c.front);
    EXPECT_EQ(m->tBack, c.back);
    rt.SendTrigger(trigger.gameObject(), collider, 2);
    EXPECT_FALSE(m->tFront);
    EXPECT_FALSE(m->tBack);
}

// The last two rows give a trigger the opposite end's tag and the vehicle's own tag; neither may
// set a flag.
INSTANTIATE_TEST_SUITE_P(Ends, FrontBackTest,
                         ::testing::Values(FrontBackCase{flow::TriggerType::Front, "Front", true, false},
                                           FrontBackCase{flow::TriggerType::Back, "Back", false, true},
                                           FrontBackCase{flow::TriggerType::Front, "Back", false, false},
                                           FrontBackCase{flow::TriggerType::Back, "Player", false, false}));

}  // namespace
