// The level-select screen: locks, stars and best times read when it starts, which ids it
// accepts, and starting the game scene through the scene loader's "aclan".

#include "game/flow/aclan.h"
#include "game/flow/level_select.h"
#include "game/flow/main_menu.h"
#include "game/flow/time_text.h"
#include "platform/services/scene_loader.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

// Size of all the lists on the screen. Tests address levels up to index 5, so a smaller value
// would put them out of range.
constexpr int kLevels = 6;

class LevelSelectTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // A single empty root is enough here: the tests only check that the active scene's name
        // changes.
        rt.RegisterScene("dozer", [](eng::Runtime&, auto& roots, std::string&) {
            roots.push_back(std::make_unique<eng::GameObject>("GameLevels"));
            return true;
        });
    }
    /// The menu's level-select screen with kLevels levels; the star markers start as placed.
    flow::LevelSelect& Screen(bool starsPlaced = true) {
        auto& select = Object("LevelSelect").AddComponent<flow::LevelSelect>();
        for (int i = 0; i < kLevels; ++i) {
            const std::string n = std::to_string(i);
            select.Locks.emplace_back(Object("Lock" + n));
            select.star1Level.emplace_back(Object("StarA" + n, starsPlaced));
            select.star2Level.emplace_back(Object("StarB" + n, starsPlaced));
            select.star3Level.emplace_back(Object("StarC" + n, starsPlaced));
            select.bestTime.emplace_back(Object("Best" + n).AddComponent<eng::Text>());
        }
        return select;
    }
    /// A scene loader with an entry for the game scene.
    eng::SceneLoader& Loader(const std::string& entry = "dozer") {
        auto& loader = Object("SceneLoader").AddComponent<eng::SceneLoader>();
        eng::SceneEntry e;
        e.name = entry;
        e.displayName = "Şantiye";
        loader.scenes.push_back(e);
        return loader;
    }
    // A hidden lock means an unlocked level. Indices come back in ascending order.
    static std::vector<int> HiddenLocks(const flow::LevelSelect& s) {
        std::vector<int> hidden;
        for (int i = 0; i < int(s.Locks.size()); ++i)
            if (!s.Locks[size_t(i)]->activeSelf()) hidden.push_back(i);
        return hidden;
    }
    // The three markers in order, first star to third. The id must be inside all three lists, so
    // this does not suit a screen with a shortened list.
    static std::vector<bool> Stars(const flow::LevelSelect& s, int id) {
        return {s.star1Level[size_t(id)]->activeSelf(), s.star2Level[size_t(id)]->activeSelf(),
                s.star3Level[size_t(id)]->activeSelf()};
    }
};

// --- Best times ---

struct BestTimeCase {
    // When false, nothing is written to the store, and the zero minutes and seconds stand for the
    // values the screen should fall back to.
    bool stored;
    float minutes, seconds;
    const char* text;
};

class BestTimeTextTest : public LevelSelectTest, public ::testing::WithParamInterface<BestTimeCase> {};

TEST_P(BestTimeTextTest, ShowsMinutesAndWholeSeconds) {
    const auto c = GetParam();
    if (c.stored) {
        // The keys end in the level's index. Level 3 has no values of its own, so it shows whether
        // the screen mixes up keys.
        store.SetFloat("TruckMinutes4", c.minutes);
        store.SetFloat("TruckSeconds4", c.seconds);
    }
    auto& screen = Screen();
    rt.Frame(0.02);
    EXPECT_EQ(screen.bestTime[4]->text, c.text);
    // The formatting function is also called directly, so a wrong text can be told apart from a
    // wrong read of the store.
    EXPECT_EQ(flow::BestTimeText(c.minutes, c.seconds), c.text);
    EXPECT_EQ(screen.bestTime[3]->text, "00:00") << "other levels keep their own keys";
}

// Seconds are cut, not rounded: 59.9 shows 59 and so cannot become 60. Minutes are not cut: 5.5 is
// below 10, gets a leading zero and shows as "05.5".
INSTANTIATE_TEST_SUITE_P(Times, BestTimeTextTest,
                         ::testing::Values(BestTimeCase{true, 5.0f, 7.6f, "05:07"}, BestTimeCase{true, 12.0f, 45.2f, "12:45"},
                                           BestTimeCase{true, 9.0f, 59.9f, "09:59"}, BestTimeCase{true, 10.0f, 10.0f, "10:10"},
                                           BestTimeCase{true, 0.0f, 0.0f, "00:00"}, BestTimeCase{false, 0, 0, "00:00"},
                                           BestTimeCase{true, 5.5f, 9.99f, "05.5:09"}));

// --- Stars ---

struct StarCase {
    int stored;
    std::vector<bool> shown;
};

class StarsTest : public LevelSelectTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsTest, MarkersFollowTheStoredStars) {
    const auto c = GetParam();
    store.SetInt("Star2", c.stored);
    auto& screen = Screen();
    rt.Frame(0.02);
    EXPECT_EQ(Stars(screen, 2), c.shown);
}

// Only 0, 1 and 2 hide markers. Values outside the range, 5 as well as -1, show all three, like 3.
INSTANTIATE_TEST_SUITE_P(Values, StarsTest,
                         ::testing::Values(StarCase{3, {true, true, true}}, StarCase{2, {true, true, false}},
                                           StarCase{1, {true, false, false}}, StarCase{0, {false, false, false}},
                                           StarCase{5, {true, true, true}}, StarCase{-1, {true, true, true}}));

TEST_F(LevelSelectTest, ShortStarListsGiveLaterLevelsNoMarkers) {
    store.SetInt("Star5", 3);
    auto& screen = Screen(false);
    // Level 5 now has a first and second marker but no third. The screen has to check each list's
    // own length, and go on to write the best time.
    screen.star3Level.resize(3);
    rt.Frame(0.02);
    EXPECT_TRUE(screen.star1Level[5]->activeSelf());
    EXPECT_EQ(screen.bestTime[5]->text, "00:00");
}

// --- Locks and accepted ids ---

struct SelectCase {
    int id;
    bool accepted;
};

class UnlockThreeTest : public LevelSelectTest, public ::testing::WithParamInterface<SelectCase> {};

// The unlock counter is 3 and the stored id is 1, a value that a refused selection must leave in
// place.
TEST_P(UnlockThreeTest, LocksAndAcceptedIdsForAnUnlockCounterOfThree) {
    const auto c = GetParam();
    store.SetInt("TruckLevelNum", 3);
    store.SetInt("TruckLevelID", 1);
    auto& screen = Screen();
    Loader();
    rt.Frame(0.02);
    EXPECT_TRUE(eng::Log::CapturedContains("suanki level3"));
    // Locks are hidden for ids below the counter, but SelectLevel accepts ids up to and including
    // it: with 3, the lock of level 3 still shows although the id is accepted.
    EXPECT_EQ(HiddenLocks(screen), (std::vector<int>{0, 1, 2}));

    screen.SelectLevel(c.id);
    // The log line is written for refused ids as well, so it does not indicate success.
    EXPECT_TRUE(eng::Log::CapturedContains("deneme"));
    EXPECT_EQ(store.GetInt("TruckLevelID"), c.accepted ? c.id : 1);
    // A refused id does not become the selected one, which keeps its initial 0.
    EXPECT_EQ(screen.selectedId(), c.accepted ? c.id : 0);
    rt.Frame(0.02);
    EXPECT_EQ(rt.ActiveSceneName(), c.accepted ? "dozer" : "") << "accepted ids start the game scene";
}

INSTANTIATE_TEST_SUITE_P(Ids, UnlockThreeTest,
                         ::testing::Values(SelectCase{0, true}, SelectCase{1, true}, SelectCase{2, true},
                                           SelectCase{3, true}, SelectCase{4, false}, SelectCase{5, false}));

TEST_F(LevelSelectTest, AfterDeleteNothingIsUnlockedButLevelZeroCanBeChosen) {
    store.SetInt("TruckLevelNum", 4);
    store.SetInt("Star0", 3);
    store.SetFloat("TruckMinutes0", 2);
    auto& screen = Screen();
    rt.Frame(0.02);
    // Looked up by its operation name, the way a button reaches it, and called at once.
    eng::FindOperation(screen, "delete")();
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 0);
    EXPECT_EQ(HiddenLocks(screen), (std::vector<int>{0, 1, 2, 3})) << "shown again only when the menu starts again";

    // The screen reads the store when it starts, so checking the cleared values takes a new one.
    // The frame completes the removal before that screen is built.
    rt.Destroy(screen.gameObject());
    rt.Frame(0.02);
    auto& fresh = Screen();
    rt.Frame(0.02);
    EXPECT_TRUE(HiddenLocks(fresh).empty());
    for (int id = 0; id < kLevels; ++id) {
        EXPECT_EQ(Stars(fresh, id), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(fresh.bestTime[size_t(id)]->text, "00:00");
    }
    fresh.SelectLevel(1);
    EXPECT_EQ(store.GetInt("TruckLevelID"), 0) << "1 is above the counter 0";
    // A value other than 0 is stored first, so the 0 read afterwards proves that selecting level 0
    // wrote it.
    store.SetInt("TruckLevelID", 5);
    fresh.SelectLevel(0);
    EXPECT_EQ(store.GetInt("TruckLevelID"), 0);
}

// The counter exceeds the six locks, so hiding has to stop at the end of the list. The text of the
// last level shows that the rest of the start still ran.
TEST_F(LevelSelectTest, ACounterPastTheLocksHidesThemAllAndStillShowsTimes) {
    store.SetInt("TruckLevelNum", 30);
    store.SetFloat("TruckMinutes5", 1);
    auto& screen = Screen();
    rt.Frame(0.02);
    EXPECT_EQ(HiddenLocks(screen).size(), size_t(kLevels));
    EXPECT_EQ(screen.bestTime[5]->text, "01:00");
}

// The rule "id not above the counter" refuses even level 0, as 0 is above -4, and the stored 7
// remains.
TEST_F(LevelSelectTest, ANegativeCounterAcceptsNoLevel) {
    store.SetInt("TruckLevelNum", -4);
    store.SetInt("TruckLevelID", 7);
    auto& screen = Screen();
    rt.Frame(0.02);
    EXPECT_TRUE(HiddenLocks(screen).empty());
    screen.SelectLevel(0);
    EXPECT_EQ(store.GetInt("TruckLevelID"), 7);
}

TEST_F(LevelSelectTest, SelectLevelNowStoresTheLastAcceptedId) {
    store.SetInt("TruckLevelNum", 3);
    store.SetInt("TruckLevelID", 2);
    auto& screen = Screen();
    rt.Frame(0.02);
    // With nothing accepted, the selected id is still 0, and that replaces the stored 2.
    screen.SelectLevelNow();
    EXPECT_EQ(store.GetInt("TruckLevelID"), 0) << "nothing accepted yet";
    screen.SelectLevel(3);
    // Overwrites what SelectLevel stored, so the 3 read below can only come from SelectLevelNow.
    store.SetInt("TruckLevelID", 1);
    screen.SelectLevelNow();
    EXPECT_EQ(store.GetInt("TruckLevelID"), 3);
    rt.Frame(0.02);
    EXPECT_EQ(rt.ActiveSceneName(), "") << "no loader: the id is stored and nothing else happens";
}

TEST_F(LevelSelectTest, WithoutAGameEntryTheLoaderLoadsNothing) {
    store.SetInt("TruckLevelNum", 3);
    auto& screen = Screen();
    // The loader exists but has no entry for the game scene. Choosing a level still stores its id;
    // just the load is left out.
    auto& loader = Loader("garage");
    rt.Frame(0.02);
    screen.SelectLevel(2);
    EXPECT_EQ(store.GetInt("TruckLevelID"), 2);
    EXPECT_FALSE(loader.IsLoading());
    rt.Simulate(0.1);
    EXPECT_EQ(rt.ActiveSceneName(), "");
}

TEST_F(LevelSelectTest, AclanIsAnOperationOfTheLoaderOnceRegistered) {
    // Registration is made on the class and not on one loader, and has to come before the lookup
    // by name.
    eng::SceneLoader::AddOperation("aclan", flow::aclan);
    auto& loader = Loader();
    auto op = eng::FindOperation(loader, "aclan");
    ASSERT_TRUE(op);
    op();
    // The load has begun when the operation returns, but the active scene changes only with the
    // next frame.
    EXPECT_TRUE(loader.IsLoading());
    rt.Frame(0.02);
    EXPECT_EQ(rt.ActiveSceneName(), "dozer");
}

TEST_F(LevelSelectTest, LevelButtonsAndMenuButtonsPassTheirArgument) {
    store.SetInt("TruckLevelNum", 3);
    auto& screen = Screen();
    auto& menu = Object("Menu").AddComponent<flow::MainMenu>();
    menu.Loading = Object("Loading", false);
    rt.Frame(0.02);
    // The call names its target object, component and operation as text plus one argument, as a
    // button's data would. SelectLevel takes the integer and LoadLevel further down takes the
    // string.
    std::vector<eng::UiCall> level(1);
    level[0].target = screen.gameObject();
    level[0].component = "LevelSelect";
    level[0].operation = "SelectLevel";
    level[0].intArgument = 2;
    eng::InvokeCalls(level, "Level3Button");
    EXPECT_EQ(store.GetInt("TruckLevelID"), 2);

    std::vector<eng::UiCall> play(1);
    play[0].target = menu.gameObject();
    play[0].component = "MainMenu";
    play[0].operation = "LoadLevel";
    play[0].stringArgument = "dozer";
    eng::InvokeCalls(play, "PlayButton");
    EXPECT_TRUE(menu.Loading->activeSelf());
    rt.Frame(0.02);
    EXPECT_EQ(rt.ActiveSceneName(), "dozer");
}

// --- MainMenu and bolumac ---

TEST_F(LevelSelectTest, MainMenuShowsLoadingThenLoadsTheScene) {
    auto& menu = Object("Menu").AddComponent<flow::MainMenu>();
    auto& loading = Object("Loading", false);
    menu.Loading = loading;
    rt.Frame(0.02);
    // The scene name is checked before the loading panel is shown; otherwise an unknown name would
    // leave the player on that panel.
    menu.LoadLevel("nowhere");
    EXPECT_FALSE(loading.activeSelf()) << "an unknown scene leaves the menu as it is";
    auto load = eng::FindStringOperation(menu, "LoadLevel");
    ASSERT_TRUE(load) << "bound for buttons with the scene name";
    load("dozer");
    EXPECT_TRUE(loading.activeSelf());
    rt.Frame(0.02);
    EXPECT_EQ(rt.ActiveSceneName(), "dozer");
}

TEST_F(LevelSelectTest, MainMenuExitQuits) {
    auto& menu = Object("Menu").AddComponent<flow::MainMenu>();
    eng::FindOperation(menu, "Exit")();
    EXPECT_TRUE(rt.QuitRequested());
}

TEST_F(LevelSelectTest, BolumacOpensItsPanelAtStart) {
    auto& panel = Object("Panel", false);
    // The panel is linked after the component is added, which works because it is opened in the
    // first frame and not on creation.
    Object("Opener").AddComponent<flow::bolumac>().panel = panel;
    EXPECT_FALSE(panel.activeSelf());
    rt.Frame(0.02);
    EXPECT_TRUE(panel.activeSelf());
}

}  // namespace
