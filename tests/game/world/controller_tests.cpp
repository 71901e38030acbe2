// Traffic light controllers over whole cycles: the order and length of every phase, the
// blink count, and the edge cases of the blink counter.

#include "game/world/semaphore_system.h"
#include "game/world/t_semaphore_system.h"
#include "tests/game/world/world_fixture.h"

namespace {

using world_test::Run;
using world_test::Show;
using world_test::WorldTest;

// Blink runs of 0.02 s are compared with this slack too: anything up to 0.065 s passes, while a
// full toggle interval of 0.12 s does not.
constexpr double kTolerance = 0.045;  // two frames of 0.02 s

/// Compares the recorded runs with the expected ones, in order, from the first.
void ExpectRuns(const world_test::Timeline& t, const std::vector<Run>& expected) {
    const auto& runs = t.runs();
    // A failed assertion here returns from this helper alone; the calling test goes on with its
    // next statement.
    ASSERT_GE(runs.size(), expected.size()) << t.Text();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs[i].shown, expected[i].shown) << "run " << i << ": " << t.Text();
        // An expected length of 0 means that the run's order and lamps are checked but not its
        // duration. The lists use it for a closing run whose length does not matter.
        if (expected[i].seconds > 0) {
            EXPECT_NEAR(runs[i].seconds, expected[i].seconds, kTolerance) << "run " << i << ": " << t.Text();
        }
    }
}

// Creates the controller on an inactive object, so that a test can still change timings and assign
// lamps before SetActive(true) starts the cycle. The object is handed back through obj for that
// purpose.
template <class T>
T& Controller(eng::Runtime& rt, eng::GameObject*& obj) {
    obj = &rt.CreateObject("Crossroad");
    obj->SetActive(false);
    auto& c = obj->AddComponent<T>();
    c.yellowTime = 1.0f;
    c.greenTime = 2.0f;
    c.redTime = 1.0f;
    c.peopleTime = 1.5f;
    c.flickRate = 0.11f;  // toggles every sixth frame of 0.02 s
    c.maxFlickCount = 2;
    return c;
}

// The flick rate of 0.11 s is 5.5 frames of 0.02 s, so a toggle falls on the sixth frame, after
// 0.12 s.
constexpr double kToggle = 0.12;

class ControllerTest : public WorldTest {
protected:
    // Filled by Controller, or by the T crossroad test itself, and still inactive at that point.
    eng::GameObject* obj = nullptr;
};

// With maxFlickCount at 2 the blink makes four toggles. Counted from the start of green they fall
// at 2.12 s (lamp stays lit), 2.24 s (dark), 2.36 s (lit) and 2.48 s (dark), and the next frame
// ends the blink. That is why the first lit run lasts 2.24 s and the last dark one a single frame.
TEST_F(ControllerTest, OneWayCycleRunsCarPhaseThenPedestrianPhaseWithTwiceMaxFlickToggles) {
    auto& car = world_test::CarHead(rt, "Car");
    auto& people = world_test::PeopleHead(rt, "People");
    auto& c = Controller<world::OneWaySemaphoreSystem>(rt, obj);
    c.firstWayCarLights = {car};
    c.allPeopleLights = {people};
    obj->SetActive(true);
    EXPECT_EQ(Show(car), "R");
    EXPECT_EQ(Show(people), "r");

    // One cycle adds up to 8.5 s: 5.5 s for the cars and 3.0 s for the pedestrians. The recording
    // therefore reaches well past the restart that closes the list; runs after the listed ones are
    // not compared.
    Record(24.0, [&] { return Show(car) + "|" + Show(people); });
    ExpectRuns(timeline, {
                             {"RY|r", 1.0},             // lead-in: red and yellow together
                             {"G|r", 2.0 + 2 * kToggle},    // green; the first toggle leaves it lit, the second darkens it
                             {"-|r", kToggle},          // off-blink 1
                             {"G|r", kToggle},
                             {"-|r", 0.02},             // off-blink 2, then the frame that ends the blinking
                             {"Y|r", 1.0},
                             {"R|r", 1.0},
                             {"R|g", 1.5 + 2 * kToggle},    // the pedestrians' phase
                             {"R|-", kToggle},
                             {"R|g", kToggle},
                             {"R|-", 0.02},
                             {"R|r", 1.0},
                             {"RY|r", 1.0},             // and again from the start
                             {"G|r", 0},
                         });
}

// Even one toggle before the end would stretch the green to 2.12 s, which is outside the tolerance
// around 2.0 s, so this also shows that no blink interval is waited for.
TEST_F(ControllerTest, MaxFlickCountZeroEndsTheGreenInTheFirstFrameAfterGreenTime) {
    auto& car = world_test::CarHead(rt, "Car");
    auto& c = Controller<world::OneWaySemaphoreSystem>(rt, obj);
    c.maxFlickCount = 0;
    c.firstWayCarLights = {car};
    obj->SetActive(true);
    Record(5.0, [&] { return Show(car); });
    ExpectRuns(timeline, {{"RY", 1.0}, {"G", 2.0}, {"Y", 1.0}, {"R", 0}});
}

TEST_F(ControllerTest, AFrameLongerThanFlickRateMakesOneToggleAndBlinksNeverCatchUp) {
    auto& car = world_test::CarHead(rt, "Car");
    auto& c = Controller<world::OneWaySemaphoreSystem>(rt, obj);
    c.firstWayCarLights = {car};
    c.maxFlickCount = 3;
    obj->SetActive(true);
    rt.Simulate(3.0);  // into the green
    // Cutting the green time short while the green is on makes the blink start without further
    // waiting; the loop then stops on the first frame that reports it.
    c.greenTime = 0;
    while (!c.greenFlicking) rt.Frame(0.02);
    int toggles = 0;
    // Read after the blink has begun, so that the count below covers just the long frames.
    bool wasFlicker = c.currentFlickerState;
    int frames = 0;
    // The limit of 50 frames turns a blink that never ends into a failed count instead of a
    // hanging test.
    while (c.greenFlicking && frames < 50) {
        rt.Frame(0.5);  // five flick intervals in one frame
        ++frames;
        // Comparing the state before and after a frame cannot see two toggles within it, as they
        // cancel out. The exact totals after the loop are what rule out catching up: six toggles
        // spread over seven frames.
        if (c.currentFlickerState != wasFlicker) ++toggles;
        wasFlicker = c.currentFlickerState;
        EXPECT_LE(toggles, frames) << "at most one toggle a frame";
    }
    EXPECT_EQ(toggles, 2 * 3) << "six toggles, one per frame";
    EXPECT_EQ(frames, 2 * 3 + 1) << "and the frame that ends the blink";
}

// With maxFlickCount at 1 there are two toggles: the first leaves the lamps lit, the second
// darkens them, and the following frame ends the blink. Each way thus shows 2.24 s of green and
// one dark frame. A way takes 5.26 s and the pedestrians 2.76 s, so a cycle lasts 13.28 s.
TEST_F(ControllerTest, TogetherArrowServesTheSecondWayFirstWhenBlockFirstWayIsFalse) {
    auto& first = world_test::CarHead(rt, "First");
    auto& second = world_test::CarHead(rt, "Second");
    auto& people = world_test::PeopleHead(rt, "People");
    auto& c = Controller<world::TogetherArrowSemaphoreSystem>(rt, obj);
    c.maxFlickCount = 1;
    c.blockFirstWay = false;
    c.firstWayCarLights = {first};
    c.secondWayCarLights = {second};
    c.allPeopleLights = {people};
    obj->SetActive(true);
    Record(40.0, [&] { return Show(first) + "|" + Show(second) + "|" + Show(people); });
    ExpectRuns(timeline, {
                             {"R|RY|r", 1.0},
                             {"R|GA|r", 2.0 + 2 * kToggle},  // green and arrow together
                             {"R|-|r", 0.02},            // they blink together
                             {"R|Y|r", 1.0},
                             {"R|R|r", 1.0},
                             {"RY|R|r", 1.0},            // then the first way
                             {"GA|R|r", 2.0 + 2 * kToggle},
                             {"-|R|r", 0.02},
                             {"Y|R|r", 1.0},
                             {"R|R|r", 1.0},
                             {"R|R|g", 1.5 + 2 * kToggle},   // then the pedestrians
                             {"R|R|-", 0.02},
                             {"R|R|r", 1.0},
                             {"R|RY|r", 1.0},            // the configured way again
                         });
}

TEST_F(ControllerTest, StandardServesGreensThenArrowsOverRedThenPedestrians) {
    auto& first = world_test::CarHead(rt, "First");
    auto& second = world_test::CarHead(rt, "Second");
    auto& people = world_test::PeopleHead(rt, "People");
    auto& c = Controller<world::StandardSemaphoreSystem>(rt, obj);
    c.maxFlickCount = 1;
    // This gives arrow runs of 1.44 s, clearly apart from the 2.24 s greens and the 1.74 s
    // pedestrian phase, so a phase that used another phase's time would fail the comparison.
    c.arrowTime = 1.2f;
    c.blockFirstWay = true;
    c.firstWayCarLights = {first};
    c.secondWayCarLights = {second};
    c.allPeopleLights = {people};
    obj->SetActive(true);
    // The arrow blinks over a red that stays lit, so its dark frame looks the same as the red that
    // follows. The two are recorded as one run of 1.02 s, unlike a green blink, which leaves a run
    // of its own.
    Record(45.0, [&] { return Show(first) + "|" + Show(second) + "|" + Show(people); });
    ExpectRuns(timeline, {
                             {"RY|R|r", 1.0},  // green for the first way (blockFirstWay)
                             {"G|R|r", 2.0 + 2 * kToggle},
                             {"-|R|r", 0.02},
                             {"Y|R|r", 1.0},
                             {"R|R|r", 1.0},
                             {"R|RY|r", 1.0},  // green for the second way
                             {"R|G|r", 2.0 + 2 * kToggle},
                             {"R|-|r", 0.02},
                             {"R|Y|r", 1.0},
                             {"R|R|r", 1.0},
                             {"RA|R|r", 1.2 + 2 * kToggle},  // the first way's arrow over its red
                             {"R|R|r", 0.02 + 1.0},      // blink off, then red
                             {"R|RA|r", 1.2 + 2 * kToggle},  // the second way's arrow
                             {"R|R|r", 0.02 + 1.0},
                             {"R|R|g", 1.5 + 2 * kToggle},
                             {"R|R|-", 0.02},
                             {"R|R|r", 1.0},
                             {"RY|R|r", 1.0},  // restored to the configured way
                         });
    // This goes through the whole 45 s recording, including the cycles after the compared list: an
    // arrow must not be lit together with yellow at any point.
    for (auto& run : timeline.runs())
        if (run.shown.find('A') != std::string::npos) {
            EXPECT_EQ(run.shown.find('Y'), std::string::npos) << run.shown;
        }
}

// The crossing over the side road is green while the through way drives, because the side road has
// red then. Both blink in step, so their dark frame is one shared run. The crossing over the
// through way has to wait for the common pedestrian phase.
TEST_F(ControllerTest, TCrossroadCyclesThroughWayWithSideCrossingThenArrowsThenAllPedestrians) {
    auto& through = world_test::CarHead(rt, "Through");
    auto& side = world_test::CarHead(rt, "Side");
    auto& acrossThrough = world_test::PeopleHead(rt, "AcrossThrough");
    auto& acrossSide = world_test::PeopleHead(rt, "AcrossSide");
    obj = &rt.CreateObject("T");
    obj->SetActive(false);
    auto& c = obj->AddComponent<world::TSemaphoreSystem>();
    c.yellowTime = 1.0f;
    c.greenTime = 2.0f;
    c.redTime = 1.0f;
    c.peopleTime = 1.5f;
    c.arrowTime = 1.2f;
    c.flickRate = 0.11f;
    c.maxFlickCount = 1;
    c.firstWayCarLights = {through};
    c.secondWayCarLights = {side};
    c.firstWayPeopleLights = {acrossThrough};
    c.secondWayPeopleLights = {acrossSide};
    obj->SetActive(true);
    // The two letters after the last bar are the crossings, the one over the through way first:
    // "rg" means that only the side road may be crossed. A cycle lasts 12.94 s, so the recording
    // holds two.
    Record(26.0, [&] { return Show(through) + "|" + Show(side) + "|" + Show(acrossThrough) + Show(acrossSide); });
    ExpectRuns(timeline, {
                             {"RY|R|rr", 1.0},
                             {"G|R|rg", 2.0 + 2 * kToggle},  // the side road's crossing walks with the through way
                             {"-|R|r-", 0.02},
                             {"Y|R|rr", 1.0},
                             {"R|R|rr", 1.0},
                             {"RA|R|rr", 1.2 + 2 * kToggle},  // through-way arrow
                             {"R|R|rr", 0.02 + 1.0},
                             {"R|RA|rr", 1.2 + 2 * kToggle},  // side-road arrow
                             {"R|R|rr", 0.02 + 1.0},
                             {"R|R|gg", 1.5 + 2 * kToggle},  // every pedestrian
                             {"R|R|--", 0.02},
                             {"R|R|rr", 1.0},
                             {"RY|R|rr", 1.0},
                         });
}

}  // namespace
