// The city traffic on a small crossing built in code: a car stops at red and goes on
// green, a pedestrian waits at its kerb, vehicles keep their distance, spawn points keep
// their limits, and a vehicle knocks a pedestrian down.

#include "game/world/semaphore_movement_side.h"
#include "game/world/npc_stats.h"
#include "game/world/traffic/agents.h"
#include "game/world/traffic/paths.h"
#include "game/world/traffic/spawn.h"
#include "tests/game/world/world_fixture.h"

namespace {

using world_test::WorldTest;

/// A north-south loop (up along x = 0, back along x = 6) with a stop line at z = -2 before a
/// crossing side standing on z = 0..3, and a sidewalk loop crossing the road on z = 1.5
/// with a kerb at x = -3.
class TrafficTest : public WorldTest {
protected:
    // The order follows the references: the lamp heads come first, then the side that reads them,
    // then the two paths whose stops point to the side. Neither head is set to green, so a test
    // begins at red unless it changes that itself.
    void SetUp() override {
        WorldTest::SetUp();
        physics.Attach(rt);
        rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        carHead = &world_test::CarHead(rt, "CarHead");
        peopleHead = &world_test::PeopleHead(rt, "PeopleHead");

        auto& sideObj = rt.CreateObject("Side");
        sideObj.SetActive(false);
        // With the size below, the volume covers x from -5 to 11, y from 0 to 2 and z from 0 to 3.
        // It takes in both legs of the road, the kerb at x = -3 and the far end of the crossing at
        // x = 9.
        sideObj.transform().SetPosition({3, 1, 1.5f});
        auto& volume = sideObj.AddComponent<eng::BoxCollider>();
        // A trigger reports who stands in it without blocking them, so cars and pedestrians can
        // pass through.
        volume.isTrigger = true;
        volume.size = {16, 2, 3};
        side = &sideObj.AddComponent<world::SemaphoreMovementSide>();
        side->carSemaphores = {*carHead};
        side->peopleSemaphores = {*peopleHead};
        sideObj.SetActive(true);

        auto& roadObj = rt.CreateObject("Road");
        roadObj.SetActive(false);
        road = &roadObj.AddComponent<world::TrafficPath>();
        world::TrafficLane lane;
        // Tests place cars by distance along these points, counted from z = -60: 20 is z = -40 and
        // 52 is z = -8. The first leg to the stop line is 58 long.
        lane.points = {{0, 0, -60}, {0, 0, -2}, {0, 0, 60}, {6, 0, 60}, {6, 0, -60}};
        world::TrafficStop stop;
        // An index into the points above, here (0, 0, -2), which leaves 2 units between the line
        // and the near edge of the side's volume.
        stop.point = 1;
        stop.side = *side;
        lane.stops = {stop};
        road->lanes = {lane};
        roadObj.SetActive(true);

        auto& walkObj = rt.CreateObject("Sidewalk");
        walkObj.SetActive(false);
        sidewalk = &walkObj.AddComponent<world::TrafficPath>();
        world::TrafficLane walk;
        walk.points = {{-8, 0, 1.5f}, {-3, 0, 1.5f}, {9, 0, 1.5f}, {9, 0, 8}, {-8, 0, 8}};
        world::TrafficStop kerb;
        kerb.point = 1;
        kerb.side = *side;
        // The crossing runs from point 1 at x = -3 to point 2 at x = 9, over both legs of the road
        // in one go. Distances count from x = -8, so 5 is exactly the kerb.
        kerb.crossEnd = 2;
        walk.stops = {kerb};
        sidewalk->lanes = {walk};
        walkObj.SetActive(true);
    }

    // Returns the spawner still inactive, so the caller can change its limits first and must then
    // activate it. By default it creates nothing on its own and allows one live agent.
    eng::GameObject& Spawner(const std::string& name, world::TrafficPath& path, const std::string& agent) {
        auto& o = rt.CreateObject(name);
        o.SetActive(false);
        auto& s = o.AddComponent<world::TrafficSpawnPoint>();
        s.path = path;
        s.agent = agent;
        s.initialAgents = 0;
        s.maxAgents = 1;
        s.spawnInterval = 0;
        return o;
    }
    // Here `at` is the distance along the lane. The agent is created within the single frame after
    // activation and is found as a child of the spawner.
    template <class T> T& SpawnOne(const std::string& name, world::TrafficPath& path, const std::string& agent, float at) {
        auto& o = Spawner(name, path, agent);
        auto& s = *o.GetComponent<world::TrafficSpawnPoint>();
        s.start = at;
        s.initialAgents = 1;
        o.SetActive(true);
        rt.Frame(0.02);
        T* agentComponent = o.GetComponentInChildren<T>();
        EXPECT_NE(agentComponent, nullptr);
        return *agentComponent;
    }
    float Z(const eng::Component& c) const { return c.transform().position().z; }
    float X(const eng::Component& c) const { return c.transform().position().x; }

    eng::PhysicsWorld physics;
    // These pointers own nothing; the objects belong to the runtime and live as long as the test
    // does.
    world::ViewCarSemaphore* carHead = nullptr;
    world::ViewPeopleSemaphore* peopleHead = nullptr;
    world::SemaphoreMovementSide* side = nullptr;
    world::TrafficPath* road = nullptr;
    world::TrafficPath* sidewalk = nullptr;
};

TEST_F(TrafficTest, ACarStopsBeforeTheLineAtRedAndGoesOnAtGreen) {
    auto& car = SpawnOne<world::CarDriver>("Cars", *road, "Car", 20);  // z = -40
    EXPECT_TRUE(car.gameObject().CompareTag("Car"));
    rt.Simulate(12);
    EXPECT_LT(car.currentSpeed, 0.05f);
    // Z is the car's centre, so half its length is added to get the front. The front has to end up
    // between -2.6 and -1.99: near the line, but not over it.
    EXPECT_LE(Z(car) + car.halfLength, -2.0f + 0.01f) << "its front stays behind the line";
    EXPECT_GT(Z(car) + car.halfLength, -2.6f) << "it drove up to the line";
    EXPECT_FALSE(car.insideCrossing);

    carHead->ChangeGreen(true);
    rt.Simulate(3);
    // Three seconds from a standstill must bring the centre beyond z = 3, the far edge of the
    // side's volume.
    EXPECT_GT(Z(car), 3.0f) << "through the crossing on green";
    EXPECT_GT(car.currentSpeed, 3.0f);
}

TEST_F(TrafficTest, ACarAlreadyInTheCrossingDrivesOnWhenTheLightTurnsRed) {
    carHead->ChangeGreen(true);
    auto& car = SpawnOne<world::CarDriver>("Cars", *road, "Car", 52);  // z = -8
    rt.Simulate(2.5);
    // Makes sure of the premise: the centre has passed the line before the light changes. From
    // there the red light must not hold the car, or it would stand in the middle of the crossing.
    ASSERT_GT(Z(car), -2.0f);
    carHead->ChangeGreen(false);
    rt.Simulate(2);
    EXPECT_GT(Z(car), 5.0f);
}

TEST_F(TrafficTest, AFollowingCarKeepsItsDistanceBehindAStoppedOne) {
    auto& cars = Spawner("Cars", *road, "Car");
    auto& spawn = *cars.GetComponent<world::TrafficSpawnPoint>();
    spawn.maxAgents = 2;
    spawn.initialAgents = 0;
    spawn.start = 40;
    cars.SetActive(true);
    // A request is a lane index and a distance along that lane. The light stays red, so the car in
    // front stops at the line and the one behind has to stop because of it.
    spawn.AddToSpawnQueue({0, 40});  // z = -20
    spawn.AddToSpawnQueue({0, 20});  // z = -40
    rt.Simulate(15);
    auto agents = cars.GetComponentsInChildren<world::CarDriver>();
    ASSERT_EQ(agents.size(), 2u);
    // The distance between the centres less both half lengths is the free space between the
    // bumpers. The absolute value makes the order of the agents irrelevant.
    const float gap = std::abs(Z(*agents[0]) - Z(*agents[1])) - agents[0]->halfLength - agents[1]->halfLength;
    EXPECT_GE(gap, agents[0]->minGap - 0.05f);
    EXPECT_LT(gap, agents[0]->minGap + 1.5f) << "it closed up behind the first";
}

TEST_F(TrafficTest, APedestrianWaitsAtTheKerbWhileItsLightIsRedAndCrossesOnGreen) {
    auto& p = SpawnOne<world::Passersby>("People", *sidewalk, "People", 1);  // x = -7
    EXPECT_TRUE(p.gameObject().CompareTag("People"));
    rt.Simulate(8);
    EXPECT_LT(p.currentSpeed, 0.05f);
    EXPECT_NEAR(X(p) + p.halfLength, -3.0f, 0.1f) << "at the kerb";
    EXPECT_TRUE(p.redLight) << "told by the side it stands in";
    // The volume begins at x = -5, before the kerb, so someone waiting at x = -3 is already
    // counted as on the crosswalk. Whether anybody is moving is therefore a separate question.
    EXPECT_EQ(side->PassersbiesOnCrosswalk(), 1);
    EXPECT_FALSE(side->IsPassersbiesMoving());

    peopleHead->ChangeGreen(true);
    rt.Simulate(1);
    EXPECT_TRUE(side->IsPassersbiesMoving());
    rt.Simulate(9);
    EXPECT_GT(X(p), 8.0f) << "across the road";
    // The path turns at x = 9 and goes on towards z = 8, so the pedestrian leaves the volume
    // across its edge at z = 3. That takes these extra seconds.
    rt.Simulate(4);
    EXPECT_EQ(side->PassersbiesOnCrosswalk(), 0) << "off the crossing";
}

TEST_F(TrafficTest, ACarStopsForAPedestrianCrossingInFrontOfIt) {
    // Both lights are green so that the signal cannot be what stops the car; only the pedestrian
    // ahead can.
    carHead->ChangeGreen(true);
    peopleHead->ChangeGreen(true);
    auto& p = SpawnOne<world::Passersby>("People", *sidewalk, "People", 5);  // on the kerb
    auto& car = SpawnOne<world::CarDriver>("Cars", *road, "Car", 48);       // z = -12
    rt.Simulate(1.5);
    // These two asserts make sure the pedestrian is still on its way to or over the car's lane at
    // x = 0. Otherwise the check on the car's front, which must stay below z = 1.2, would prove
    // nothing.
    ASSERT_LT(X(p), 1.0f);
    ASSERT_GT(X(p), -3.0f);
    EXPECT_LT(Z(car) + car.halfLength, 1.5f - 0.3f) << "it held short of the pedestrian";
    rt.Simulate(8);
    EXPECT_GT(Z(car), 5.0f) << "and went on when the road was clear";
}

TEST_F(TrafficTest, SpawnPointFillsItsLaneWithinItsLimitAndRespawnsThroughTheQueue) {
    auto& cars = Spawner("Cars", *road, "Car");
    auto& spawn = *cars.GetComponent<world::TrafficSpawnPoint>();
    spawn.maxAgents = 3;
    spawn.initialAgents = 5;
    cars.SetActive(true);
    rt.Frame(0.02);
    EXPECT_EQ(spawn.LiveAgents(), 3) << "initial agents are capped by the limit";
    // Default requests, with neither lane nor distance given. All four have to remain queued,
    // because three agents are already alive.
    for (int i = 0; i < 4; ++i) spawn.AddToSpawnQueue({});
    rt.Simulate(5);
    EXPECT_EQ(spawn.LiveAgents(), 3) << "the queue waits while the limit is reached";
    EXPECT_EQ(spawn.spawnQueue.size(), 4u);
    // The chain goes up from a car to the spawner, the parent of its agents, and takes the first
    // child. Removing that agent frees one place, so one request is served and the queue drops
    // from 4 to 3.
    rt.Destroy(*cars.GetComponentInChildren<world::CarDriver>()->gameObject().transform().gameObject().parent()->Child(0));
    rt.Simulate(5);
    EXPECT_EQ(spawn.LiveAgents(), 3);
    EXPECT_EQ(spawn.spawnQueue.size(), 3u) << "one request served";
}

class KnockDownTest : public TrafficTest {
protected:
    world::Passersby& Walker() {
        auto& p = SpawnOne<world::Passersby>("People", *sidewalk, "People", 1);
        spawn = p.gameObject().parent()->GetComponent<world::TrafficSpawnPoint>();
        // Links the path back to its spawn point, which exists only after SpawnOne. The knock-down
        // tests look for the replacement request in this spawner's queue.
        sidewalk->spawnPoints = {*spawn};
        return p;
    }
    /// A kinematic box tagged `tag` moved through the pedestrian.
    void Ram(world::Passersby& p, const std::string& tag) {
        // The path is fixed from where the pedestrian stood at the start: 25 frames of 0.3 units,
        // from 4 behind to 3.2 beyond, at 15 units a second. The box is 3 long, so its front
        // starts 2.5 away. It spans heights 0.2 to 1.4 and is kinematic, so only these position
        // changes move it. It stays in the scene afterwards.
        auto& o = rt.CreateObject("Rammer");
        o.tag = tag;
        const eng::Vec3 at = p.transform().position();
        o.transform().SetPosition(at + eng::Vec3(0, 0.8f, -4));
        o.AddComponent<eng::BoxCollider>().size = {1.5f, 1.2f, 3};
        o.AddComponent<eng::Rigidbody>().isKinematic = true;
        for (int i = 0; i < 25; ++i) {
            o.transform().SetPosition(at + eng::Vec3(0, 0.8f, -4 + 0.3f * float(i)));
            rt.Frame(0.02);
        }
    }
    world::TrafficSpawnPoint* spawn = nullptr;
};

TEST_F(KnockDownTest, ACarGoesLimpTheRagDollFallsAndOneReplacementIsQueued) {
    auto& p = Walker();
    auto& stats = *p.gameObject().GetComponent<world::NPCStats>();
    // Set before the contact, since the knock-down starts the countdown to the removal.
    stats.timeToDestroy = 2;
    eng::GameObject& body = p.gameObject();
    ASSERT_GE(stats.ragdollElements.size(), 4u) << "root, torso, two legs";
    for (auto& rb : stats.ragdollElements) EXPECT_FLOAT_EQ(rb->mass, stats.boundsMass);
    eng::GameObject* torso = body.Find("Torso");
    const float torsoHeight = torso->transform().position().y;

    Ram(p, "Car");
    EXPECT_TRUE(stats.hit);
    EXPECT_FALSE(p.enabled()) << "it stops walking";
    EXPECT_FALSE(stats.anim->enabled());
    EXPECT_EQ(body.GetComponent<eng::Rigidbody>(), nullptr) << "root body removed";
    // The list keeps its one slot; only the reference in it becomes empty when the collider is
    // removed.
    EXPECT_EQ(stats.col.size(), 1u);
    EXPECT_FALSE(stats.col[0]) << "upright collider removed";
    for (auto& rb : stats.ragdollElements)
        if (rb) {
            EXPECT_FALSE(rb->isKinematic);
        }
    // Stops short of the 2 s countdown, so the body can still be examined and no replacement has
    // been requested yet.
    rt.Simulate(1.5);
    EXPECT_LT(torso->transform().position().y, torsoHeight - 0.3f) << "the rag doll fell";
    EXPECT_TRUE(spawn->spawnQueue.empty());

    stats.EnablePhysics();  // called again: the first removal takes the second sequence with it
    // Takes the total past the countdown. The pedestrian is destroyed during this step, so from
    // here on only the spawner may be read, not p, stats or torso.
    rt.Simulate(3.0);
    // Spawned counts every agent created so far: the first one and a single replacement, although
    // EnablePhysics ran twice.
    EXPECT_EQ(spawn->Spawned(), 2) << "the replacement came through the queue";
    EXPECT_EQ(spawn->LiveAgents(), 1) << "the knocked-down one is gone";
}

struct TagCase {
    const char* name;
    const char* tag;
    bool knocks;
};
// KnockDownTest already derives from the test base class, so the parameter comes from the
// interface alone; TestWithParam would bring in that base a second time.
class KnockDownTagTest : public KnockDownTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(KnockDownTagTest, OnlyCarsKnockPedestriansDown) {
    auto& p = Walker();
    auto& stats = *p.gameObject().GetComponent<world::NPCStats>();
    Ram(p, GetParam().tag);
    EXPECT_EQ(stats.hit, GetParam().knocks);
}
INSTANTIATE_TEST_SUITE_P(Tags, KnockDownTagTest,
                         ::testing::Values(TagCase{"Car", "Car", true}, TagCase{"Bicycle", "Bcycle", false},
                                           TagCase{"People", "People", false}, TagCase{"Player", "Player", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnockDownTest, WithoutDestroyTheRagDollStaysAndNothingIsSpawned) {
    auto& p = Walker();
    auto& stats = *p.gameObject().GetComponent<world::NPCStats>();
    stats.destroy = false;
    // Much shorter than the 3 s simulated below, so a removal that ignored `destroy` would show up
    // in the checks.
    stats.timeToDestroy = 0.5f;
    stats.EnablePhysics();
    EXPECT_TRUE(stats.hit) << "knocked down without a contact";
    rt.Simulate(3);
    // The rag doll's parts come on with the knock-down: it falls and lies on the ground.
    const eng::GameObject* torso = p.gameObject().Find("Torso");
    // The two bounds together mean that the torso has come down and yet rests on the ground
    // instead of falling through it.
    EXPECT_LT(torso->transform().position().y, 0.6f);
    EXPECT_GT(torso->transform().position().y, 0.05f);
    EXPECT_FALSE(p.gameObject().IsDestroying());
    EXPECT_EQ(spawn->Spawned(), 1);
    EXPECT_TRUE(spawn->spawnQueue.empty());
}

TEST_F(KnockDownTest, ASecondCarContactAfterTheKnockDownDoesNothing) {
    auto& p = Walker();
    auto& stats = *p.gameObject().GetComponent<world::NPCStats>();
    // Longer than both passes of the box, which take half a second each, so the first sequence is
    // still running at the second count. A count of 1 then means that the second contact started
    // nothing.
    stats.timeToDestroy = 30;
    Ram(p, "Car");
    ASSERT_TRUE(stats.hit);
    EXPECT_EQ(stats.RunningSequences("DestroyPeople"), 1);
    Ram(p, "Car");
    EXPECT_EQ(stats.RunningSequences("DestroyPeople"), 1);
}

}  // namespace
