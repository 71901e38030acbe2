// Result panels that say what happened, the level-select cards of every kind of level, and the ending.
#include <gtest/gtest.h>

#include "game/flow/parking_manager.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace hud {
namespace {

// A missing object or one without a Text gives a placeholder holding the path. A failed comparison
// then prints which path was wrong, no null is dereferenced, and a check for "" cannot pass just
// because the object is absent.
std::string TextAt(levels::LevelRun& run, const std::string& path) {
    eng::GameObject* o = run.rt().Find(path);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

// Needs every parent active too. A path that finds nothing reads as inactive, so a part that is
// hidden and a part that is not there give the same answer.
bool Active(levels::LevelRun& run, const std::string& path) {
    eng::GameObject* o = run.rt().Find(path);
    return o && o->activeInHierarchy();
}

// No script is passed, so nothing drives the truck and only the clock can end the level.
TEST(ResultPanels, ATimeOutSaysSoAndTheClockStops) {
    levels::LevelRun run("result_timeout");
    ASSERT_TRUE(run.Start("dozer", 1)) << run.error;
    run.Simulate(0.1);
    flow::ParkingManager* m = run.Manager();
    ASSERT_NE(m, nullptr);
    // Three seconds are left and 4 s are played, so the time runs out about a second before the
    // checks.
    m->minutes = 0;
    m->seconds = 3;
    run.Simulate(4);
    ASSERT_TRUE(Active(run, "UI/Failed"));
    EXPECT_EQ(TextAt(run, "UI/Failed/Reason"), "Süre doldu: kamyon zamanında park edilmedi.");
    EXPECT_EQ(TextAt(run, "UI/Failed/Time"), "Süre: 00:03");
    EXPECT_FALSE(Active(run, "Levels/Level1/LevelUI/Helper")) << "the hint gives way to the result";
    // Read once the panel is up and again 2 s later; a clock still running would show another
    // second by then.
    const std::string clock = TextAt(run, "UI/Clock/Text");
    run.Simulate(2);
    EXPECT_EQ(TextAt(run, "UI/Clock/Text"), clock) << "the clock stops at the result";
    auto* gas = run.rt().Find("Levels/Level1/Truck/Controls/Throttle")->GetComponent<eng::UiControl>();
    EXPECT_FALSE(run.ui().IsShown(*gas)) << "no truck button over the panel";
}

TEST(ResultPanels, TheFinishPanelSaysTheTimeTakenAndLabelsTheCoins) {
    levels::LevelRun run("result_finish");
    ASSERT_TRUE(run.Start("dozer", 0, "assets/scripts/level0.txt")) << run.error;
    run.store().SetInt("TruckLevelNum", 1);
    run.Simulate(17.0);  // parked and held; the script presses NEXT at 17.2
    ASSERT_TRUE(Active(run, "Levels/Level0/LevelUI/Finish"));
    // rfind from position 0 is a prefix test: 00:10 to 00:19 all pass, so a small shift in the
    // moment of winning does not break it.
    EXPECT_EQ(TextAt(run, "Levels/Level0/LevelUI/Finish/CurrentTime").rfind("Süre: 00:1", 0), 0u)
        << TextAt(run, "Levels/Level0/LevelUI/Finish/CurrentTime");
    EXPECT_EQ(TextAt(run, "Levels/Level0/LevelUI/Finish/BestTime"), "") << "an untimed level has no time left";
    EXPECT_EQ(TextAt(run, "Levels/Level0/LevelUI/Finish/RewardCaption"), "KAZANILAN PARA");
    EXPECT_EQ(TextAt(run, "Levels/Level0/LevelUI/Finish/Reward"), "150");
    EXPECT_TRUE(Active(run, "Levels/Level0/LevelUI/Finish/Star3"));
    EXPECT_TRUE(Active(run, "Levels/Level0/LevelUI/Finish/Slots")) << "three star pictures, earned or not";
}

TEST(Ending, ContinueOnTheLastLevelOpensTheCampaignEnd) {
    // The last level of the list and its winning script.
    constexpr int kLast = 15;
    levels::LevelRun run("ending");
    ASSERT_TRUE(run.Start("dozer", kLast, "assets/scripts/backhoe-dig-and-haul.txt")) << run.error;
    ASSERT_EQ(run.LevelCount(), kLast + 1) << "a level was appended: play the new last level here";
    // Set to 16 here, so the 17 expected after the run has to come from winning the level.
    run.store().SetInt("TruckLevelNum", kLast + 1);
    // These two entries make the 5 in "5 / 18" below (3 + 2); the level played here adds no star
    // to it.
    run.store().SetInt("Star0", 3);
    run.store().SetInt("Star1", 2);
    eng::Log::BeginCapture();
    // An upper limit, since the script stops the run itself before this time is over.
    run.Simulate(400);
    EXPECT_TRUE(eng::Log::CapturedContains("Oyun bitti"));
    // Capturing ends before the first ASSERT that could leave the test early, so it is not left on
    // for the tests that follow.
    eng::Log::EndCapture();
    ASSERT_TRUE(Active(run, "UI/Ending")) << "no silent replay of the last level";
    EXPECT_FALSE(Active(run, "UI/CargoFinish"));
    // Ids 0 to 15 make 16 levels, and all of them count as finished only if the one just played
    // does.
    EXPECT_NE(TextAt(run, "UI/Ending/Totals").find("Yıldız: 5 / 18\nBitirilen bölüm: 16 / 16"), std::string::npos)
        << TextAt(run, "UI/Ending/Totals");
    EXPECT_EQ(run.store().GetInt("TruckLevelID"), kLast);
    EXPECT_EQ(run.store().GetInt("TruckLevelNum"), kLast + 2) << "the last level counts as won";
    // Its button goes back to the menu.
    ASSERT_TRUE(run.ui().PressButtonByPath("UI/Ending/Menu", true));
    ASSERT_TRUE(run.ui().PressButtonByPath("UI/Ending/Menu", false));
    run.rt().Frame(0.02);  // the script has stopped the run; one more frame makes the load
    EXPECT_EQ(run.rt().ActiveSceneName(), "giris");
}

// What one card is expected to show. The flags are compared for equality, so a part marked false
// must be hidden just as a part marked true must be seen.
struct CardCase {
    const char* name;
    int level;
    bool stars, slots, bestTime, done;
};

class LevelCards : public ::testing::TestWithParam<CardCase> {};

// Every level won: each card shows what its kind of level gives, and nothing it does not.
TEST_P(LevelCards, ShowWhatTheLevelGives) {
    const CardCase& c = GetParam();
    levels::LevelRun run(std::string("cards_") + c.name);
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.store().SetInt("FirstRun", 3);
    // Above the highest level id among the cases (7), which is why no card may show its lock.
    run.store().SetInt("TruckLevelNum", 9);
    for (int id : {0, 1, 2}) run.store().SetInt("Star" + std::to_string(id), 3);
    // Minutes and seconds are stored apart: 1 and 12 must come out as "01:12" on the card.
    run.store().SetFloat("TruckMinutes1", 1);
    run.store().SetFloat("TruckSeconds1", 12);
    run.Simulate(0.2);
    const std::string card = "MenuCanvas/LevelSelect/Grid/Level" + std::to_string(c.level);
    ASSERT_NE(run.rt().Find(card), nullptr);
    EXPECT_EQ(Active(run, card + "/Stars/Star3"), c.stars);
    EXPECT_EQ(Active(run, card + "/Stars/Slot1"), c.slots);
    EXPECT_EQ(Active(run, card + "/BestTime"), c.bestTime);
    if (c.bestTime) {
        EXPECT_EQ(TextAt(run, card + "/BestTime"), "01:12");
    }
    // Done counts only if it is active and carries a Text. The && stops at an inactive or missing
    // object, so the second Find is not dereferenced when it finds nothing.
    EXPECT_EQ(Active(run, card + "/Done") && run.rt().Find(card + "/Done")->GetComponent<eng::Text>(), c.done);
    EXPECT_FALSE(Active(run, card + "/Lock"));
}

// The name becomes the end of the test's name, so it must be unique among the cases and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, LevelCards,
                         ::testing::Values(CardCase{"Parking", 0, true, true, false, true},
                                           CardCase{"Timed", 1, true, true, true, false},
                                           CardCase{"Delivery", 3, false, false, false, true},
                                           CardCase{"LastDelivery", 7, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hud
