// Lamp heads and their announcements, crossing sides listening to them, and the
// crossroad triggers that flag the traffic's drivers.

#include "game/world/semaphore_movement_side.h"
#include "game/world/semaphore_system.h"
#include "game/world/t_semaphore_system.h"
#include "game/world/traffic/agents.h"
#include "tests/game/world/world_fixture.h"

namespace {

using world_test::Show;
using world_test::WorldTest;

class LampTest : public WorldTest {};

// The head does not compare the new state with the old one before announcing: switching off a dark
// arrow is still heard, which gives the first false. Listeners must therefore accept repeated
// values.
TEST_F(LampTest, ArrowOffIsAnnouncedEvenWhenTheArrowWasDark) {
    auto& head = world_test::CarHead(rt, "Head");
    std::vector<bool> heard;
    // An empty owner ties the listener to no lifetime, so it stays subscribed, unlike the one in
    // the test with an owner that goes away.
    head.OnArrowChanged.Subscribe({}, [&](bool s) { heard.push_back(s); });
    head.ChangeArrow(false);
    head.ChangeArrow(true);
    head.ChangeArrowEmission(false);  // blinking: no announcement
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(LampTest, GreenEmissionLightsWithTheLastMapAndAnnouncesNothing) {
    auto& head = world_test::CarHead(rt, "Head");
    int heard = 0;
    head.OnCarGreenChanged.Subscribe({}, [&](bool) { ++heard; });
    head.ChangeGreen(true);
    head.ChangeGreen(false);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Show(head), "-");
    // The emission call works on the glass alone. It can light the lamp again because switching
    // green off left the emission map in the material, and the count of 2 shows that listeners
    // were not told.
    head.ChangeGreenEmission(true);
    EXPECT_EQ(Show(head), "G");
    EXPECT_EQ(head.greenMat->GetTexture("_EmissionMap"), head.greenG.shared()) << "the map stayed in place";
    EXPECT_EQ(heard, 2);
}

TEST_F(LampTest, EachHeadSwitchesItsOwnGlassAndAHeadWithoutListenersRaisesNothing) {
    auto& a = world_test::CarHead(rt, "A");
    auto& b = world_test::CarHead(rt, "B");
    // Both heads share one glass asset.
    auto shared = eng::MakeMaterial(eng::Colors::White);
    a.mshG->SetSharedMaterial(1, shared);
    b.mshG->SetSharedMaterial(1, shared);
    // The materials have to be taken again after the swap, since one taken earlier would not come
    // from the shared asset. MaterialInstance gives each head its own copy, so lighting A changes
    // neither B nor the shared asset, whose emission keyword stays off.
    a.greenMat = a.mshG->MaterialInstance(1);
    b.greenMat = b.mshG->MaterialInstance(1);
    a.ChangeGreen(true);
    EXPECT_EQ(Show(a), "G");
    EXPECT_EQ(Show(b), "-");
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(a.OnCarGreenChanged.HasListeners());
}

// The red material is fetched lazily, by the first call that switches red on. Until then redMat is
// null, and switching red off has to cope with that without fetching it.
TEST_F(LampTest, RedIsTakenAtTheFirstRedOnAndRedOffBeforeThatDoesNothing) {
    auto& head = world_test::PeopleHead(rt, "Head", false);  // its creation step has not run
    EXPECT_EQ(head.redMat, nullptr);
    head.ChangeRed(false);
    EXPECT_EQ(head.redMat, nullptr);
    head.ChangeRed(true);
    ASSERT_NE(head.redMat, nullptr);
    EXPECT_TRUE(world::IsLit(head.redMat));
}

TEST_F(LampTest, AListenerWhoseOwnerIsGoneIsDropped) {
    auto& head = world_test::CarHead(rt, "Head");
    int heard = 0;
    {
        // The owner serves as a lifetime token and its value is not read. The end of the block
        // releases the test's reference, so the listener can be dropped only if the subscription
        // does not keep the owner alive. The second change is then not heard and the count stays
        // at 1.
        auto owner = std::make_shared<const char>(0);
        head.OnCarGreenChanged.Subscribe(owner, [&](bool) { ++heard; });
        head.ChangeGreen(true);
    }
    head.ChangeGreen(false);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(head.OnCarGreenChanged.HasListeners());
}

/// A crossing side listening to one car head and one pedestrian head, plus a pedestrian,
/// a car and a bicycle whose colliders the tests hand to the side's trigger handlers.
class SideTest : public WorldTest {
protected:
    // The side is built inactive so that both lamp lists are filled before it is activated and
    // starts listening. The base class's SetUp comes first, as the steps after it use the runtime.
    void SetUp() override {
        WorldTest::SetUp();
        world.Attach(rt);
        car = &world_test::CarHead(rt, "CarHead");
        people = &world_test::PeopleHead(rt, "PeopleHead");
        auto& o = rt.CreateObject("Side");
        o.SetActive(false);
        side = &o.AddComponent<world::SemaphoreMovementSide>();
        side->carSemaphores = {*car};
        side->peopleSemaphores = {*people};
        o.SetActive(true);
    }
    /// A pedestrian with `colliders` colliders tagged "People" (on children).
    world::Passersby& Pedestrian(const std::string& name, int colliders, std::vector<eng::Collider*>& out) {
        auto& o = rt.CreateObject(name);
        auto& p = o.AddComponent<world::Passersby>();
        p.SetEnabled(false);  // no path: only its flags matter here
        for (int i = 0; i < colliders; ++i) {
            auto& c = o.CreateChild("Part" + std::to_string(i));
            c.tag = "People";
            // The collider is appended, so two pedestrians can share one vector: with one collider
            // apiece, the first owns parts[0] and the second parts[1].
            out.push_back(&c.AddComponent<eng::SphereCollider>());
        }
        return p;
    }
    // With a parent, the collider sits on a child object, as on a vehicle whose driver component
    // is on the object above its body. Without one, there is no driver to find.
    eng::Collider& Tagged(const std::string& name, const std::string& tag, eng::GameObject* parent = nullptr) {
        auto& o = parent ? parent->CreateChild(name) : rt.CreateObject(name);
        o.tag = tag;
        return o.AddComponent<eng::BoxCollider>();
    }
    // This member has the same name as the namespace. Before "::" the compiler looks up only
    // namespaces, types and templates, so world::CarDriver still names the namespace, while
    // world.Attach means this object.
    eng::PhysicsWorld world;
    world::ViewCarSemaphore* car = nullptr;
    world::ViewPeopleSemaphore* people = nullptr;
    world::SemaphoreMovementSide* side = nullptr;
};

TEST_F(SideTest, MovementStatesFollowTheStartAndEndOfGreensNotTheBlinks) {
    EXPECT_FALSE(side->ForwardMoveState()) << "a side reports red until told otherwise";
    car->ChangeGreen(true);
    car->ChangeArrow(true);
    people->ChangeGreen(true);
    EXPECT_TRUE(side->ForwardMoveState());
    EXPECT_TRUE(side->ArrowMoveState());
    EXPECT_TRUE(side->PeopleMoveState());
    // These three calls darken the lamps as a blink does, without an announcement. The side goes
    // by announcements, so it goes on reporting that movement is allowed until ChangeGreen(false).
    car->ChangeGreenEmission(false);
    car->ChangeArrowEmission(false);
    people->ChangeGreenEmission(false);
    EXPECT_TRUE(side->ForwardMoveState());
    EXPECT_TRUE(side->ArrowMoveState());
    EXPECT_TRUE(side->PeopleMoveState());
    car->ChangeGreen(false);
    EXPECT_FALSE(side->ForwardMoveState());
}

// The list holds an entry per collider, not per person. A walker with one part still inside
// therefore stays counted, and the count reaches 0 when the last part has left.
TEST_F(SideTest, APedestrianWithTwoCollidersIsListedTwiceAndEachExitRemovesOne) {
    std::vector<eng::Collider*> parts;
    auto& p = Pedestrian("Walker", 2, parts);
    side->OnTriggerEnter(*parts[0]);
    side->OnTriggerEnter(*parts[1]);
    EXPECT_EQ(side->PassersbiesOnCrosswalk(), 2);
    side->OnTriggerExit(*parts[0]);
    EXPECT_EQ(side->PassersbiesOnCrosswalk(), 1);
    side->OnTriggerExit(*parts[1]);
    EXPECT_EQ(side->PassersbiesOnCrosswalk(), 0);
    (void)p;
}

TEST_F(SideTest, RedLightFlagFollowsThePedestrianGreenAndClearsOneSecondAfterLeaving) {
    std::vector<eng::Collider*> parts;
    auto& p = Pedestrian("Walker", 1, parts);
    people->ChangeGreen(true);
    side->OnTriggerEnter(*parts[0]);
    side->OnTriggerStay(*parts[0]);
    EXPECT_TRUE(p.insideCrossing);
    EXPECT_FALSE(p.redLight);
    people->ChangeGreen(false);
    // The light change alone does not touch the pedestrian; the flag is brought up to date by the
    // next stay call, so the test has to make one.
    side->OnTriggerStay(*parts[0]);
    EXPECT_TRUE(p.redLight) << "the next step after the green ends";

    // Sets up a walker who was made to wait, with walking as the state to go back to, so that the
    // restoring after the exit can be seen.
    p.previousState = world::Passersby::Walk;
    p.currentState = world::Passersby::Wait;
    side->OnTriggerExit(*parts[0]);
    // The two steps bracket the one-second delay: at 0.9 s the flags must still be set, at 1.1 s
    // they must be cleared and the state restored.
    rt.Simulate(0.9);
    EXPECT_TRUE(p.redLight) << "flags stay for a second";
    rt.Simulate(0.2);
    EXPECT_FALSE(p.redLight);
    EXPECT_FALSE(p.insideCrossing);
    EXPECT_EQ(p.currentState, world::Passersby::Walk) << "restored from the remembered state";
}

TEST_F(SideTest, PassersbiesMovingOnlyAtATenthOfAMetreASecondOrMore) {
    std::vector<eng::Collider*> parts;
    auto& a = Pedestrian("A", 1, parts);
    auto& b = Pedestrian("B", 1, parts);
    EXPECT_FALSE(side->IsPassersbiesMoving()) << "empty list";
    side->OnTriggerEnter(*parts[0]);
    side->OnTriggerEnter(*parts[1]);
    // The speeds are chosen to show that each pedestrian is judged alone. Here they add up to
    // 0.149, over the limit, yet the answer is false. With B at 0.1 the average is just 0.075, yet
    // the answer is true.
    a.currentSpeed = 0.05f;
    b.currentSpeed = 0.099f;
    EXPECT_FALSE(side->IsPassersbiesMoving());
    b.currentSpeed = 0.1f;
    EXPECT_TRUE(side->IsPassersbiesMoving());
}

TEST_F(SideTest, DriversBehindTaggedCollidersAreFlaggedOthersIgnored) {
    auto& carObj = rt.CreateObject("CarAgent");
    auto& driver = carObj.AddComponent<world::CarDriver>();
    driver.SetEnabled(false);
    auto& bikeObj = rt.CreateObject("BikeAgent");
    auto& rider = bikeObj.AddComponent<world::BicycleDriver>();
    rider.SetEnabled(false);
    auto& carBody = Tagged("Body", "Car", &carObj);
    auto& bikeBody = Tagged("Body", "Bcycle", &bikeObj);
    auto& carTaggedBike = Tagged("Wrong", "Car", &bikeObj);  // "Car" on a bicycle: no car driver above
    auto& lone = Tagged("Lone", "Car");

    auto& crossObj = rt.CreateObject("Crossroad");
    crossObj.SetActive(false);
    auto& controller = crossObj.AddComponent<world::OneWaySemaphoreSystem>();
    // The controller and the side are put through the same checks. Their handlers are called
    // directly, so the controller's object can stay inactive; the casts give the list one common
    // element type.
    for (eng::Component* c : {static_cast<eng::Component*>(&controller), static_cast<eng::Component*>(side)}) {
        driver.insideCrossing = rider.insideCrossing = false;
        // A tag alone is not enough: neither of these colliders has a car driver at or above it,
        // so both calls must pass without effect.
        c->OnTriggerStay(carTaggedBike);
        c->OnTriggerStay(lone);
        EXPECT_FALSE(rider.insideCrossing) << c->TypeName();
        c->OnTriggerStay(bikeBody);
        EXPECT_TRUE(rider.insideCrossing) << c->TypeName();
        EXPECT_FALSE(driver.insideCrossing) << "a bicycle sets only a bicycle driver's flag: " << c->TypeName();
        c->OnTriggerStay(carBody);
        EXPECT_TRUE(driver.insideCrossing) << c->TypeName();
        c->OnTriggerExit(carBody);
        c->OnTriggerExit(bikeBody);
        EXPECT_FALSE(driver.insideCrossing) << c->TypeName();
        EXPECT_FALSE(rider.insideCrossing) << c->TypeName();
    }
}

TEST_F(SideTest, TCrossroadPedestrianBlinkTogglesTheSideButTheThroughWayBlinkDoesNot) {
    auto& through = world_test::CarHead(rt, "Through");
    auto& acrossThrough = world_test::PeopleHead(rt, "AcrossThrough");
    auto& acrossSide = world_test::PeopleHead(rt, "AcrossSide");
    // Two sides: one at the side road's crosswalk (lit with the through way), one across the through way.
    auto& sideRoad = rt.CreateObject("SideRoadCrossing").AddComponent<world::SemaphoreMovementSide>();
    // The side was added to an active object, when its lists were still empty. OnCreate is called
    // by hand once the crossing is assigned, so that the side listens to it.
    sideRoad.peopleSemaphores = {acrossSide};
    sideRoad.OnCreate();
    int sideRoadChanges = 0, throughChanges = 0;
    acrossSide.OnPeopleGreenChanged.Subscribe({}, [&](bool) { ++sideRoadChanges; });
    acrossThrough.OnPeopleGreenChanged.Subscribe({}, [&](bool) { ++throughChanges; });

    auto& o = rt.CreateObject("T");
    o.SetActive(false);
    auto& c = o.AddComponent<world::TSemaphoreSystem>();
    c.yellowTime = 1;
    c.greenTime = 2;
    c.redTime = 1;
    c.peopleTime = 1.5f;
    c.arrowTime = 1;
    c.flickRate = 0.11f;
    c.maxFlickCount = 3;
    c.firstWayCarLights = {through};
    c.firstWayPeopleLights = {acrossThrough};
    c.secondWayPeopleLights = {acrossSide};
    o.SetActive(true);

    // This is 1.0 s of lead-in, 2.0 s of green and half a second of the 0.72 s blink (six toggles
    // of 0.12 s). The crossing is thus checked while it blinks, and the side must still report
    // that people may walk.
    rt.Simulate(3.5);  // through-way green: the side road's crossing walks
    EXPECT_TRUE(sideRoad.PeopleMoveState());
    while (c.semState == 0) rt.Frame(0.02);
    EXPECT_EQ(sideRoadChanges, 2) << "green on, green off: its blink raised nothing";
    EXPECT_FALSE(sideRoad.PeopleMoveState());

    while (c.semState != 3) rt.Frame(0.02);
    std::vector<bool> seen;
    while (c.semState == 3) {
        rt.Frame(0.02);
        // An entry is added only when the state differs from the last one. The first toggle
        // announces green while it is already on, and the final switch-off comes after a dark
        // toggle, so neither adds an entry: eight announcements leave six entries.
        if (seen.empty() || seen.back() != sideRoad.PeopleMoveState()) seen.push_back(sideRoad.PeopleMoveState());
    }
    // Green, then every off-blink and on-blink heard: on, off, on, off, on, off.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false}));
    // The crossing over the through way is red during the first phase, so these eight
    // announcements all belong to the pedestrian phase: one on, 2 * 3 toggles, one off.
    EXPECT_EQ(throughChanges, 2 + 2 * 3) << "green on, six blinks, green off";
}

}  // namespace
