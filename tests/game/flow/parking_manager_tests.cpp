// The level manager: the 4-second finish in the zone, rewards by hits, best time, unlocking,
// the time limit and the countdown display.

#include "game/flow/parking_marks.h"
#include "game/flow/time_down.h"
#include "game/flow/time_text.h"
#include "tests/game/flow/parking_fixture.h"

namespace {

using flow_test::ParkingTest;

// --- The reward by hits ---

struct RewardCase {
    int hits;
    const char* rewardText;
    int reward;        // coins and experience added
    int starObject;    // 1..3, 0 none
    int storedStars;   // "Star2" afterwards
};

class ParkingRewardTest : public ParkingTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ParkingRewardTest, FinishPaysByHits) {
    const auto c = GetParam();
    store.SetInt("TruckLevelID", 2);
    store.SetInt("TruckLevelNum", 3);
    store.SetInt("Coins", 100);
    store.SetInt("LevelXP", 1);
    rt.Frame(0.02);
    m->CollisionCount = c.hits;
    Park(true);
    rt.Simulate(3.9);
    EXPECT_FALSE(m->FinisheD) << "not before 4 seconds";
    rt.Simulate(0.2);

    EXPECT_TRUE(m->FinisheD);
    EXPECT_EQ(store.GetInt("Coins"), 100 + c.reward);
    EXPECT_EQ(store.GetInt("LevelXP"), 1 + c.reward);
    EXPECT_EQ(m->FinishScoreText->text, c.rewardText);
    EXPECT_EQ(Shown(m->star1), c.starObject == 1);
    EXPECT_EQ(Shown(m->star2), c.starObject == 2);
    EXPECT_EQ(Shown(m->star3), c.starObject == 3);
    EXPECT_EQ(store.GetInt("Star2"), c.storedStars);
    EXPECT_EQ(m->As->OneShotsPlaying(), 1) << "the result sound";
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(store.GetInt("TotalPassed"), 1);
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 4);
    EXPECT_TRUE(Shown(m->FinishMenu));
    EXPECT_FALSE(Shown(m->Controller));
    EXPECT_FALSE(Shown(m->TimerCountMen));
    EXPECT_FALSE(m->CountDownText->gameObject().activeSelf());
}

// The hold bar of the shared interface follows the manager of the level that is on.
TEST_F(ParkingTest, HoldBarFillsWithTheHoldAndFollowsTheLevelSwitchedOn) {
    auto& bar = Object("HoldBar");
    auto& fill = bar.AddComponent<eng::UiRect>();
    auto& hold = bar.AddComponent<flow::ParkingHold>();
    hold.fill = fill;
    store.SetInt("TruckLevelID", 2);
    store.SetInt("TruckLevelNum", 3);
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(2.0);
    EXPECT_NEAR(fill.sizeDelta.x, hold.fullWidth * 0.5f, hold.fullWidth * 0.03f) << "half of the 4 s hold";
    m->gameObject().SetActive(false);  // its level switched off: no manager to follow
    rt.Frame(0.02);
    EXPECT_FLOAT_EQ(fill.sizeDelta.x, 0.0f);
    m->gameObject().SetActive(true);
    rt.Frame(0.02);
    EXPECT_GT(fill.sizeDelta.x, 0.0f) << "found again once its level is back";
}

// A stored total at the 32-bit limit stays there instead of wrapping to a large negative number.
TEST_F(ParkingTest, TotalsAtThe32BitLimitStayThere) {
    store.SetInt("TruckLevelID", 2);
    store.SetInt("TruckLevelNum", 3);
    store.SetInt("Coins", 2147483646);
    store.SetInt("LevelXP", 2147483647);
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(4.1);
    ASSERT_TRUE(m->FinisheD);
    EXPECT_EQ(store.GetInt("Coins"), 2147483647);
    EXPECT_EQ(store.GetInt("LevelXP"), 2147483647);
}

INSTANTIATE_TEST_SUITE_P(Hits, ParkingRewardTest,
                         ::testing::Values(RewardCase{0, "3", 3, 3, 3}, RewardCase{1, "$2", 2, 2, 2},
                                           RewardCase{2, " 1", 1, 1, 1}, RewardCase{3, "0", 0, 0, 0}));

TEST_F(ParkingTest, CountdownShowsTheWholeSecondsLeftAndTheZoneTurnsGreen) {
    rt.Frame(0.02);
    EXPECT_EQ(m->CountDownText->text, "3");
    EXPECT_EQ(m->ParkRenderer->material()->color, eng::Colors::White);
    Park(true);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 210; ++frame) {
        rt.Frame(0.02);
        if (shown.empty() || shown.back() != m->CountDownText->text) shown.push_back(m->CountDownText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(m->ParkRenderer->material()->color, eng::Colors::Green);
    EXPECT_TRUE(Shown(m->FinishMenu));
}

TEST_F(ParkingTest, LeavingDuringTheCountdownRestartsItAndOnlyAWakingCheckInTheZoneFinishes) {
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(2.0);
    EXPECT_TRUE(Shown(m->TimerCountMen));
    Park(false);
    rt.Simulate(5.0);  // every check started in the zone wakes while the vehicle is out
    EXPECT_FALSE(m->FinisheD);
    EXPECT_FALSE(Shown(m->TimerCountMen));
    EXPECT_EQ(m->CountDownText->text, "3");
    EXPECT_EQ(m->ParkRenderer->material()->color, eng::Colors::White);

    Park(true);
    rt.Simulate(0.04);
    EXPECT_EQ(m->CountDownText->text, "3") << "the countdown starts again";
    rt.Simulate(3.8);
    EXPECT_FALSE(m->FinisheD);
    rt.Simulate(0.3);
    EXPECT_TRUE(m->FinisheD);
    EXPECT_EQ(store.GetInt("TotalPassed"), 1) << "one finish however many checks were waiting";
}

TEST_F(ParkingTest, WithoutTheCountdownPanelFlagThePanelStaysHidden) {
    m->canLoadinnn = false;
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(1.0);
    EXPECT_FALSE(Shown(m->TimerCountMen));
    EXPECT_TRUE(m->isFinish);
}

// --- Unlocking ---

struct UnlockCase {
    int level;
    int counter;
    int counterAfter;
    int passedLevels;
};

class ParkingUnlockTest : public ParkingTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ParkingUnlockTest, OnlyTheNewestLevelUnlocksTheNext) {
    const auto c = GetParam();
    store.SetInt("TruckLevelID", c.level);
    store.SetInt("TruckLevelNum", c.counter);
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(4.2);
    ASSERT_TRUE(m->FinisheD);
    EXPECT_EQ(store.GetInt("TruckLevelNum"), c.counterAfter);
    EXPECT_EQ(store.GetInt("PassedLevels"), c.passedLevels);
    EXPECT_EQ(store.GetInt("TotalPassed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ParkingUnlockTest,
                         ::testing::Values(UnlockCase{2, 3, 4, 1}, UnlockCase{0, 1, 2, 1}, UnlockCase{1, 7, 7, 0},
                                           UnlockCase{4, 4, 4, 0}));

// --- Best time ---

struct BestTimeCase {
    float storedMinutes, storedSeconds;
    float minutes, seconds;  // remaining time at the finish
    float bestMinutes, bestSeconds;
    const char* bestText;
    const char* currentText;
};

class ParkingBestTimeTest : public ParkingTest, public ::testing::WithParamInterface<BestTimeCase> {};

TEST_P(ParkingBestTimeTest, KeepsTheLargestRemainingTime) {
    const auto c = GetParam();
    store.SetInt("TruckLevelID", 5);
    store.SetFloat("TruckMinutes5", c.storedMinutes);
    store.SetFloat("TruckSeconds5", c.storedSeconds);
    m->minutes = c.minutes;
    m->seconds = c.seconds;
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(4.2);
    ASSERT_TRUE(m->FinisheD);
    EXPECT_FLOAT_EQ(store.GetFloat("TruckMinutes5"), c.bestMinutes);
    EXPECT_FLOAT_EQ(store.GetFloat("TruckSeconds5"), c.bestSeconds);
    EXPECT_EQ(m->ReadBestTime(), c.bestText);
    EXPECT_EQ(m->ReadCurrentTIme(), c.currentText);
}

struct PanelLinesCase {
    const char* name;
    bool timeLimit;
    const char* taken;
    const char* left;
};

class ParkingPanelLines : public ParkingTest, public ::testing::WithParamInterface<PanelLinesCase> {};

// The finish panel says how long the level took and, only on timed levels, what time was left.
TEST_P(ParkingPanelLines, SayWhatTheTimesAre) {
    const auto c = GetParam();
    store.SetInt("TruckLevelID", 2);
    m->timeLimit = c.timeLimit;
    m->minutes = c.timeLimit ? 1 : 0;
    m->seconds = c.timeLimit ? 30 : 0;
    rt.Simulate(13.0);
    Park(true);
    rt.Simulate(4.2);
    ASSERT_TRUE(m->FinisheD);
    EXPECT_EQ(m->currentTime->text, c.taken);
    EXPECT_EQ(m->bestTime->text, c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ParkingPanelLines,
    ::testing::Values(PanelLinesCase{"Untimed", false, "Süre: 00:17", ""},
                      PanelLinesCase{"Timed", true, "Süre: 00:17", "Kalan süre: 01:12   En çok kalan: 01:12"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Times, ParkingBestTimeTest,
    ::testing::Values(BestTimeCase{0, 0, 2, 30.5f, 2, 30.5f, "Best Time : 02:30", "CurrentTime : 02:30"},
                      BestTimeCase{2, 10, 2, 30.5f, 2, 30.5f, "Best Time : 02:30", "CurrentTime : 02:30"},
                      BestTimeCase{2, 40, 2, 30.5f, 2, 40, "Best Time : 02:40", "CurrentTime : 02:30"},
                      BestTimeCase{3, 1, 2, 59, 3, 1, "Best Time : 03:01", "CurrentTime : 02:59"},
                      BestTimeCase{1, 50, 12, 5.5f, 12, 5.5f, "Best Time : 12:05", "CurrentTime : 12:05"}));

TEST_F(ParkingTest, WithoutATimeLimitTheStartValuesStayAndAFirstFinishStoresThem) {
    m->timeLimit = false;
    m->minutes = 3;
    rt.Frame(0.02);
    EXPECT_FALSE(Shown(m->TimeDownMenu));
    Park(true);
    rt.Simulate(4.2);
    EXPECT_FLOAT_EQ(m->minutes, 3);
    EXPECT_FLOAT_EQ(m->seconds, 59);
    EXPECT_FLOAT_EQ(store.GetFloat("TruckMinutes0"), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("TruckSeconds0"), 59);
}

// --- The time limit ---

TEST_F(ParkingTest, TheTimeLimitFailsTheLevelOnce) {
    m->timeLimit = true;
    m->minutes = 1;
    m->seconds = 2;
    rt.Frame(0.02);
    EXPECT_TRUE(Shown(m->TimeDownMenu));
    EXPECT_EQ(m->_text->text, "01:01");
    rt.Simulate(2.1);
    EXPECT_FLOAT_EQ(m->minutes, 0) << "a minute taken when the seconds ran out";
    EXPECT_FALSE(Shown(m->FailedMenu));
    rt.Simulate(59.5);
    EXPECT_TRUE(Shown(m->FailedMenu));
    EXPECT_EQ(m->FailReasonText->text, "Süre doldu: kamyon zamanında park edilmedi.") << "the panel says why";
    EXPECT_EQ(store.GetInt("TotalFailed"), 1);
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->_text->text, "00:00");
    EXPECT_FALSE(Shown(m->TimerCountMen));
    rt.Simulate(2.0);
    EXPECT_EQ(store.GetInt("TotalFailed"), 1);
}

TEST_F(ParkingTest, TimeUpDuringTheWaitStopsTheWaitingFinish) {
    m->timeLimit = true;
    m->minutes = 0;
    m->seconds = 2;
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(5.0);
    EXPECT_TRUE(Shown(m->FailedMenu));
    EXPECT_FALSE(m->FinisheD);
    EXPECT_FALSE(Shown(m->FinishMenu));
    EXPECT_EQ(store.GetInt("TotalPassed"), 0);
}

TEST_F(ParkingTest, StandAloneTimeDownFailsThroughTheManagerOnce) {
    auto& down = m->gameObject().AddComponent<flow::TimeDown>();
    down._text = TextObject("Countdown");
    down.minutes = 0;
    down.seconds = 1.5f;
    rt.Frame(0.02);
    EXPECT_EQ(down._text->text, "0:1") << "no zero prefixes";
    rt.Simulate(3.0);
    EXPECT_EQ(down._text->text, "0:00");
    EXPECT_TRUE(Shown(m->FailedMenu));
    EXPECT_EQ(store.GetInt("TotalFailed"), 1);
}

TEST_F(ParkingTest, TimeUpAfterAWinChangesNothing) {
    auto& down = m->gameObject().AddComponent<flow::TimeDown>();
    down._text = TextObject("Countdown");
    down.seconds = 6;
    rt.Frame(0.02);
    Park(true);
    rt.Simulate(4.2);
    ASSERT_TRUE(m->FinisheD);
    rt.Simulate(3.0);
    EXPECT_FALSE(Shown(m->FailedMenu));
    EXPECT_EQ(store.GetInt("TotalFailed"), 0);
}

struct CountdownCase {
    float minutes, seconds, dt;
    bool padded;
    const char* display;  // nullptr: unchanged
    float minutesAfter, secondsAfter;
};

class CountdownStepTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownStepTest, OneFrame) {
    const auto c = GetParam();
    float minutes = c.minutes, seconds = c.seconds;
    auto display = flow::CountdownStep(minutes, seconds, c.dt, c.padded);
    if (c.display)
        EXPECT_EQ(display.value_or("<none>"), c.display);
    else
        EXPECT_FALSE(display.has_value());
    EXPECT_FLOAT_EQ(minutes, c.minutesAfter);
    EXPECT_FLOAT_EQ(seconds, c.secondsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CountdownStepTest,
    ::testing::Values(CountdownCase{1, 5.0f, 0.5f, true, "01:04", 1, 4.5f},
                      CountdownCase{12, 45.0f, 0.25f, true, "12:44", 12, 44.75f},
                      CountdownCase{1, 5.0f, 0.5f, false, "1:4", 1, 4.5f},
                      CountdownCase{0, 0.01f, 0.02f, true, "00:00", 0, -0.01f},  // never "0-1"
                      CountdownCase{2, 0.0f, 0.02f, true, nullptr, 1, 59},
                      CountdownCase{0, 0.0f, 0.02f, true, "0:00", 0, 0},
                      CountdownCase{0, -0.01f, 0.02f, false, "0:00", 0, 0}));

}  // namespace
