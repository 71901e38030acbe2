// The results screen's moves between levels on the store, its other buttons, and the timer.

#include "game/flow/success.h"
#include "game/flow/timer.h"
#include "platform/render/render_settings.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

class SuccessTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        rt.RegisterScene("dozer", [this](eng::Runtime&, auto& roots, std::string&) {
            ++builds;
            roots.push_back(std::make_unique<eng::GameObject>("Level"));
            return true;
        });
        rt.RegisterScene("giris", [](eng::Runtime&, auto& roots, std::string&) {
            roots.push_back(std::make_unique<eng::GameObject>("Menu"));
            return true;
        });
        ASSERT_TRUE(rt.LoadSceneNow("dozer"));
        // The results screen of the game scene and its level manager.
        auto& holder = rt.CreateObject("Manager");
        holder.tag = "Manager";
        manager = &holder.AddComponent<flow::ParkingManager>();
        manager->Helper = rt.CreateObject("Helper");
        manager->CountDownText = rt.CreateObject("CountDown").AddComponent<eng::Text>();
        success = &rt.CreateObject("Results").AddComponent<flow::Success>();
        builds = 0;
        rt.Frame(0.02);
    }
    flow::ParkingManager* manager = nullptr;
    flow::Success* success = nullptr;
    int builds = 0;
};

struct MoveCase {
    const char* operation;
    int id, num;
    int idAfter, numAfter;
    const char* logged;  // nullptr: no "levelsuan" line
};

class SuccessMoveTest : public SuccessTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SuccessMoveTest, MovesTheStoredLevelAndReloadsTheGameScene) {
    const auto c = GetParam();
    store.SetInt("TruckLevelID", c.id);
    store.SetInt("TruckLevelNum", c.num);
    auto op = eng::FindOperation(*success, c.operation);
    ASSERT_TRUE(op) << c.operation;
    op();
    EXPECT_EQ(builds, 0) << "the reload waits for the end of the frame";
    rt.Frame(0.02);

    EXPECT_EQ(store.GetInt("TruckLevelID"), c.idAfter);
    EXPECT_EQ(store.GetInt("TruckLevelNum"), c.numAfter);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(rt.ActiveSceneName(), "dozer");
    if (c.logged)
        EXPECT_TRUE(eng::Log::CapturedContains(c.logged));
    else
        EXPECT_FALSE(eng::Log::CapturedContains("levelsuan"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, SuccessMoveTest,
                         ::testing::Values(MoveCase{"Continue", 4, 5, 5, 6, "levelsuan6"},
                                           MoveCase{"Continue", 1, 7, 2, 8, "levelsuan8"},
                                           MoveCase{"Continueson", 10, 11, 0, 1, "levelsuan1"},
                                           MoveCase{"Continueson", 3, 4, -7, -6, "levelsuan-6"},
                                           MoveCase{"Retry", 3, 4, 3, 4, nullptr}));

TEST_F(SuccessTest, FindsTheManagerAndTogglesItsHelperPanel) {
    ASSERT_EQ(success->manager.TryGet(), manager);
    auto& helper = *manager->Helper;
    success->ActiveHelper();
    EXPECT_FALSE(helper.activeSelf());
    success->ActiveHelper();
    EXPECT_TRUE(helper.activeSelf()) << "twice leaves it as it was";
}

TEST_F(SuccessTest, MenuExitAndQualityButtons) {
    eng::RenderSettings settings;
    rt.SetService<eng::RenderSettings>(&settings);
    const std::pair<const char*, int> quality[] = {{"low", 0}, {"highs", 2}, {"med", 1}};
    for (auto [op, level] : quality) {
        eng::FindOperation(*success, op)();
        EXPECT_EQ(settings.QualityLevel(), level) << op;
    }
    success->Exit();
    EXPECT_TRUE(rt.QuitRequested());
    success->giris();
    rt.Frame(0.02);
    EXPECT_EQ(rt.ActiveSceneName(), "giris");
}

TEST_F(FlowTest, ResultsScreenWithoutAManagerStillMovesLevels) {
    auto& success = rt.CreateObject("Results").AddComponent<flow::Success>();
    rt.Frame(0.02);
    EXPECT_FALSE(success.manager);
    success.ActiveHelper();
    store.SetInt("TruckLevelID", 0);
    success.Continue();
    EXPECT_EQ(store.GetInt("TruckLevelID"), 1);
}

// --- Timer ---

struct TimerCase {
    double elapsed;
    const char* text;
};

class TimerTest : public FlowTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, ShowsMinutesSecondsAndHundredths) {
    const auto c = GetParam();
    auto& timer = rt.CreateObject("Timer").AddComponent<flow::Timer>();
    timer.timerLabel = rt.CreateObject("Label").AddComponent<eng::Text>();
    rt.Frame(0.5);  // the timer starts here (a time that adds without rounding)
    EXPECT_EQ(timer.timerLabel->text, "00 : 00 : 00");
    rt.Frame(c.elapsed);
    EXPECT_EQ(timer.timerLabel->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Times, TimerTest,
                         ::testing::Values(TimerCase{75.437, "01 : 15 : 43"}, TimerCase{6001.5, "100 : 01 : 50"},
                                           TimerCase{59.75, "00 : 59 : 75"}, TimerCase{60.0, "01 : 00 : 00"},
                                           TimerCase{0.25, "00 : 00 : 25"}));

TEST_F(FlowTest, TimerRestartsWithEachLoadOfTheScene) {
    rt.RegisterScene("dozer", [](eng::Runtime&, auto& roots, std::string&) {
        auto o = std::make_unique<eng::GameObject>("Timer");
        auto& label = o->AddComponent<eng::Text>();
        o->AddComponent<flow::Timer>().timerLabel = label;
        roots.push_back(std::move(o));
        return true;
    });
    ASSERT_TRUE(rt.LoadSceneNow("dozer"));
    rt.Simulate(3.0);
    EXPECT_EQ(rt.Find("Timer")->GetComponent<eng::Text>()->text.substr(0, 7), "00 : 02");
    rt.LoadScene("dozer");
    rt.Frame(0.02);
    rt.Simulate(1.0);
    EXPECT_EQ(rt.Find("Timer")->GetComponent<eng::Text>()->text.substr(0, 7), "00 : 00");
}

}  // namespace
