// The shipped menu scene "giris" as a player meets it: first-run values, the level cards with
// their locks, stars and best times, taps on the cards, PLAY, RESET PROGRESS and EXIT, the
// loading screen, and a layout that fits landscape phone screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_harness.h"
#include "game/flow/level_loader.h"
#include "game/flow/level_select.h"
#include "platform/core/core.h"
#include "platform/render/render_settings.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/scene_loader.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "tests/game/flow/flow_fixture.h"  // TempDir
#include "tests/support/quiet_log.h"

namespace {

// Each test runs the shipped menu in a game harness on a progress store of its own in a temporary
// folder. A one-object scene stands in for "dozer", so a level start shows in the active scene's
// name without the real game scene running. Saved values have to be written before Open, because
// the menu fills its cards from the store as it starts. After that a test taps elements by path
// and reads the result from the store, the runtime and the elements on screen.
const std::string kAssets = std::string(SANTIYE_SOURCE_DIR) + "/assets";
// Built from kAssets, so it has to stay below it: globals of one file are initialised in the order
// they are written.
const std::string kMenuFile = kAssets + "/scenes/giris.json";
// Ends in a slash so that Card can append a name; Cards cuts it off to find the grid itself.
const std::string kGrid = "MenuCanvas/LevelSelect/Grid/";

std::string Card(int id) { return kGrid + "Level" + std::to_string(id); }

class MenuScene : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    // Members are initialised in the order they are declared, not in the order of this list: dir
    // has to exist before harness takes a path in it, and harness before the two references into
    // it.
    MenuScene() : harness(SetupIn(dir)), rt(harness.rt()), store(harness.store()) {}

    // Static, because it runs while the fixture is still being constructed.
    static app::HarnessSetup SetupIn(const flow_test::TempDir& dir) {
        app::HarnessSetup s;
        s.assets = kAssets;
        s.store = dir.File("progress.db");
        return s;
    }

    // Build is called here and not in the constructor, where gtest's ASSERT macros cannot be used.
    void SetUp() override {
        ASSERT_TRUE(harness.Build()) << harness.error();
        ui = &harness.ui();
        rt.SetService<eng::RenderSettings>(&settings);  // the screen sizes the layout tests set
    }
    // Runs before any member is destroyed. settings is declared after harness and so goes first,
    // yet the runtime was given its address; shutting down here happens while it still exists.
    void TearDown() override {
        harness.Shutdown();
    }

    /// Registers the menu from its file and a stand-in game scene, opens the menu and runs its first frame.
    /// `introSeen`: the first-play introduction was acknowledged before, so it does not cover the menu.
    void Open(bool introSeen = true) {
        // Written before the scene loads, so the menu finds it from its first frame.
        if (introSeen) store.SetInt("ilkoyun", 1);
        rt.RegisterScene("giris", [](eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots,
                                     std::string& error) {
            eng::SceneLoadResult r = eng::LoadSceneFile(kMenuFile);
            error = r.error;
            roots = std::move(r.roots);
            return r.ok();
        });
        // One named object is enough for a test to see that the scene change took place.
        rt.RegisterScene("dozer", [](eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots,
                                     std::string&) {
            roots.push_back(std::make_unique<eng::GameObject>("GameSceneRoot"));
            return true;
        });
        std::string error;
        ASSERT_TRUE(rt.LoadSceneNow("giris", &error)) << error;
        // The first frame lets the menu fill its cards before a test looks at them.
        harness.Frame();
    }

    /// A finger tap in the middle of the element at `path`, as a player taps it.
    void Tap(const std::string& path) {
        eng::GameObject* obj = rt.Find(path);
        ASSERT_NE(obj, nullptr) << path;
        // Brings the rectangles up to date, so the tap lands where the element is now. The press
        // goes in as a pointer at a screen position, so an element lying on top would take it,
        // unlike a press by path.
        ui->Layout();
        eng::Vec2 centre = ui->ScreenRectOf(*obj).center();
        ui->PointerDown(1, centre);
        ui->PointerUp(1, centre);
        harness.Frame();
    }

    void Simulate(double seconds) { harness.Simulate(seconds); }

    /// Level cards on the level-select grid.
    int Cards() const {
        // Without a grid this gives 0 and loops over the cards check nothing;
        // OneCardPerLevelOfTheGameScene is the test that fails then.
        eng::GameObject* grid = rt.Find(kGrid.substr(0, kGrid.size() - 1));
        return grid ? grid->ChildCount() : 0;
    }

    // False for an element that is hidden itself, hidden through a parent, or not there at all, so
    // a check that something is hidden also holds for a path that does not exist.
    bool Shown(const std::string& path) const {
        eng::GameObject* obj = rt.Find(path);
        return obj && obj->activeInHierarchy();
    }
    // Reads the text of hidden elements too. A missing one gives a marker with its path, which the
    // failed comparison then prints.
    std::string TextAt(const std::string& path) const {
        eng::GameObject* obj = rt.Find(path);
        eng::Text* t = obj ? obj->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    int StarsShown(int id) const {
        int n = 0;
        // Each Shown adds 0 or 1, for the markers Star1 to Star3.
        for (int k = 1; k <= 3; ++k) n += Shown(Card(id) + "/Stars/Star" + std::to_string(k));
        return n;
    }
    // Nothing is checked for null, so Open must have loaded the menu first.
    eng::SceneLoader& Loader() const { return *rt.Find("SceneLoader")->GetComponent<eng::SceneLoader>(); }

    /// A player who has played before: the first-run values are in, `unlocked` levels open.
    void Returning(int unlocked) {
        // The same value a first run leaves behind. With it in place the menu does not write its
        // first-run values over the unlock counter, so this belongs before Open.
        store.SetInt("FirstRun", 3);
        store.SetInt("TruckLevelNum", unlocked);
    }

    // Declared before harness, so the folder exists when the store is opened in it and is removed
    // only after the harness is gone.
    flow_test::TempDir dir;
    app::GameHarness harness;
    eng::Runtime& rt;
    eng::ProgressStore& store;
    eng::RenderSettings settings;
    // Null until SetUp has built the harness.
    eng::UiSystem* ui = nullptr;
};

TEST_F(MenuScene, LoadsWithoutAWarning) {
    Open();
    Simulate(1.0);
    EXPECT_EQ(rt.ActiveSceneName(), "giris");
    // A captured line that starts with '[' counts as a warning; rfind with position 0 looks at the
    // start of the line only.
    for (const std::string& line : eng::Log::Captured()) EXPECT_NE(line.rfind('[', 0), 0u) << line;
    // The parked machines are scenery: their drives are off and they stay where they stand.
    eng::GameObject* truck = rt.Find("Truck");
    ASSERT_NE(truck, nullptr);
    EXPECT_FALSE(Shown("Truck/Controls"));
    EXPECT_FALSE(Shown("CraneCanvas"));
    const eng::Vec3 start = truck->transform().position();
    Simulate(1.0);
    EXPECT_LT(glm::length(truck->transform().position() - start), 1e-3f);
}

TEST_F(MenuScene, OneCardPerLevelOfTheGameScene) {
    Open();
    // Loaded beside the running menu only to count its levels. loader points into game.roots, so
    // game has to stay alive to the end of the test.
    eng::SceneLoadResult game = eng::LoadSceneFile(kAssets + "/scenes/dozer.json");
    ASSERT_TRUE(game.ok()) << game.error;
    const flow::LevelLoader* loader = nullptr;
    for (auto& root : game.roots)
        if (root->name == "Levels") loader = root->GetComponent<flow::LevelLoader>();
    ASSERT_NE(loader, nullptr);
    const int levels = int(loader->Levels.size());
    ASSERT_GE(levels, 8) << "the shipped levels 0-7";
    EXPECT_EQ(Cards(), levels);
    auto* select = rt.Find("Menu")->GetComponent<flow::LevelSelect>();
    ASSERT_NE(select, nullptr);
    // Both arrays are indexed by level id, so they need one entry per card.
    EXPECT_EQ(int(select->Locks.size()), levels);
    EXPECT_EQ(int(select->bestTime.size()), levels);
    for (int id = 0; id < levels; ++id) EXPECT_NE(rt.Find(Card(id)), nullptr) << id;
}

TEST_F(MenuScene, FirstRunOpensLevelsZeroAndOne) {
    Open();
    EXPECT_EQ(store.GetInt("FirstRun"), 3);
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 1);
    EXPECT_EQ(store.GetInt("Coins"), 500);
    EXPECT_TRUE(eng::Log::CapturedContains("suanki level1"));
    EXPECT_FALSE(Shown(Card(0) + "/Lock"));
    // A lock shows on every card whose id is at or above the unlock counter. With the counter at 1
    // only card 0 is clear, although card 1 starts as well, as MenuSelection shows.
    for (int id = 1; id < Cards(); ++id) EXPECT_TRUE(Shown(Card(id) + "/Lock")) << id;
    for (int id = 0; id < Cards(); ++id) {
        EXPECT_EQ(StarsShown(id), 0) << id;
        EXPECT_EQ(TextAt(Card(id) + "/BestTime"), "00:00") << id;
    }
    EXPECT_FALSE(Shown("LoadingCanvas/LoadingScreen"));
    EXPECT_FALSE(Shown("LoadingCanvas/Loading"));
}

TEST_F(MenuScene, CardsShowStoredStarsAndBestTimes) {
    struct Case {
        int id, stars;
        float minutes, seconds;
        const char* shows;
        int starsShown;
    };
    // Minutes and seconds are stored as separate floats and shown cut off, not rounded, with two
    // digits each: 5 and 7.6 give "05:07", 9 and 59.9 give "09:59".
    const Case cases[] = {
        {0, 3, 5.0f, 7.6f, "05:07", 3},
        {1, 2, 12.0f, 45.2f, "12:45", 2},
        {2, 1, 9.0f, 59.9f, "09:59", 1},
        {3, 0, 0.0f, 0.0f, "00:00", 0},
        {4, 5, 1.0f, 2.0f, "01:02", 0},  // an unknown star count leaves the markers as placed: hidden
    };
    Returning(4);
    for (const Case& c : cases) {
        store.SetInt("Star" + std::to_string(c.id), c.stars);
        store.SetFloat("TruckMinutes" + std::to_string(c.id), c.minutes);
        store.SetFloat("TruckSeconds" + std::to_string(c.id), c.seconds);
    }
    Open();
    for (const Case& c : cases) {
        EXPECT_EQ(TextAt(Card(c.id) + "/BestTime"), c.shows) << "level " << c.id;
        EXPECT_EQ(StarsShown(c.id), c.starsShown) << "level " << c.id;
    }
    // Counter 4 leaves cards 0 to 3 without a lock.
    for (int id = 0; id < Cards(); ++id) EXPECT_EQ(Shown(Card(id) + "/Lock"), id >= 4) << id;
}

// A card starts its level when its id is not above the counter: with 1 unlocked, cards 0 and 1
// start and card 2 does not.
struct Selection {
    int unlocked;
    int tapped;
    bool starts;
};

// gtest finds this through the namespace of Selection and uses it to describe the failing case.
void PrintTo(const Selection& s, std::ostream* os) {
    *os << "unlock counter " << s.unlocked << ", card " << s.tapped << (s.starts ? " starts" : " is ignored");
}

// MenuScene already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MenuSelection : public MenuScene, public ::testing::WithParamInterface<Selection> {};

TEST_P(MenuSelection, TappingACardStartsItsLevelOnlyWhenItIsOpen) {
    const Selection s = GetParam();
    Returning(s.unlocked);
    // An ignored tap must leave this 7 alone. In the case that taps card 7 the value is the same
    // either way, so there the loading checks decide.
    store.SetInt("TruckLevelID", 7);  // whatever was played last
    Open();
    Tap(Card(s.tapped));
    EXPECT_TRUE(eng::Log::CapturedContains("deneme"));
    EXPECT_EQ(store.GetInt("TruckLevelID"), s.starts ? s.tapped : 7);
    EXPECT_EQ(Loader().IsLoading(), s.starts);
    EXPECT_EQ(Shown("LoadingCanvas/LoadingScreen"), s.starts);
    // Longer than the 1.5 s the loading lasts, so a started level has replaced the menu by now.
    Simulate(2.0);
    EXPECT_EQ(rt.ActiveSceneName(), s.starts ? "dozer" : "giris");
}

INSTANTIATE_TEST_SUITE_P(Cards, MenuSelection,
                         ::testing::Values(Selection{1, 0, true}, Selection{1, 1, true},  // level 1 shows a lock yet opens
                                           Selection{1, 5, false}, Selection{1, 2, false},
                                           Selection{4, 4, true}, Selection{4, 5, false},
                                           Selection{30, 7, true}));

TEST_F(MenuScene, LoadingScreenShowsTheGameSceneAndItsProgress) {
    Open();
    Tap(Card(1));
    const std::string screen = "LoadingCanvas/LoadingScreen/";
    EXPECT_EQ(TextAt(screen + "Title"), "Şantiye");
    EXPECT_FALSE(TextAt(screen + "Description").empty());
    // 0.7 s of 1.5 s is about 0.47 of the bar, well inside the limits below, which leave room for
    // the frames around the tap.
    Simulate(0.7);
    const float bar = rt.Find(screen + "Bar/Fill")->GetComponent<eng::UiRect>()->anchorMax.x;
    EXPECT_GT(bar, 0.35f);
    EXPECT_LT(bar, 0.65f);
    // The percentage is cut off, not rounded: a bar at 0.467 reads "46%".
    EXPECT_EQ(TextAt(screen + "Percent"), std::to_string(int(bar * 100)) + "%");
    EXPECT_EQ(rt.ActiveSceneName(), "giris") << "the simulated loading lasts 1.5 s";
    Simulate(1.0);
    EXPECT_EQ(rt.ActiveSceneName(), "dozer");
    EXPECT_NE(rt.Find("GameSceneRoot"), nullptr);
    EXPECT_EQ(rt.Find("MenuCanvas"), nullptr);
}

TEST_F(MenuScene, PlayContinuesTheStoredLevel) {
    Returning(3);
    // Below the unlock counter of 3, so the check at the end tells the stored level from the
    // newest open one.
    store.SetInt("TruckLevelID", 2);
    Open();
    Tap("MenuCanvas/PlayButton");
    EXPECT_TRUE(Loader().IsLoading());
    Simulate(2.0);
    EXPECT_EQ(rt.ActiveSceneName(), "dozer");
    EXPECT_EQ(store.GetInt("TruckLevelID"), 2);
}

TEST_F(MenuScene, ResetProgressStartsOverAsAFreshInstall) {
    Returning(5);
    // Values that differ from those of a fresh store, so each check after the reset can fail if
    // something was kept.
    store.SetInt("Star0", 3);
    store.SetFloat("TruckMinutes0", 5.0f);
    store.SetInt("Coins", 4200);
    Open();
    ASSERT_EQ(StarsShown(0), 3);
    Tap("MenuCanvas/ResetButton");
    EXPECT_TRUE(Shown("MenuCanvas/ConfirmReset")) << "erasing asks first";
    Tap("MenuCanvas/ConfirmReset/No");
    EXPECT_FALSE(Shown("MenuCanvas/ConfirmReset"));
    EXPECT_EQ(store.GetInt("Star0"), 3) << "changing one's mind keeps everything";
    Tap("MenuCanvas/ResetButton");
    Tap("MenuCanvas/ConfirmReset/Yes");
    // Read before another frame runs, while the erased store still gives 0 for the missing keys;
    // the first-run values come in with the next frame.
    EXPECT_EQ(store.GetInt("Star0"), 0) << "the whole store is erased";
    EXPECT_EQ(store.GetFloat("TruckMinutes0"), 0.0f);
    harness.Frame();  // the menu loads again and its first frame reads the fresh store
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 1);
    EXPECT_EQ(store.GetInt("Coins"), 500);
    EXPECT_EQ(StarsShown(0), 0);
    EXPECT_EQ(TextAt(Card(0) + "/BestTime"), "00:00");
    for (int id = 0; id < Cards(); ++id) EXPECT_EQ(Shown(Card(id) + "/Lock"), id >= 1) << id;
    EXPECT_FALSE(Shown("LoadingCanvas/Loading"));
}

TEST_F(MenuScene, ExitQuits) {
    Open();
    EXPECT_FALSE(rt.QuitRequested());
    Tap("MenuCanvas/ExitButton");
    // Only the request is checked: the runtime notes it and the test goes on running.
    EXPECT_TRUE(rt.QuitRequested());
}

TEST_F(MenuScene, ButtonsFitLandscapePhoneScreensAndAreThumbSized) {
    const eng::Vec2 screens[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2340, 1080}, {2400, 1080}, {3200, 1440}};
    Open();
    std::vector<std::string> buttons = {"MenuCanvas/PlayButton", "MenuCanvas/ExitButton", "MenuCanvas/ResetButton"};
    for (int id = 0; id < Cards(); ++id) buttons.push_back(Card(id));
    for (eng::Vec2 screen : screens) {
        // The runtime holds the address of settings, so changing the field and laying out again is
        // enough; no frame is needed between sizes.
        settings.screenSize = screen;
        ui->Layout();
        std::vector<eng::ScreenRect> rects;
        for (const std::string& path : buttons) {
            eng::ScreenRect r = ui->ScreenRectOf(*rt.Find(path));
            SCOPED_TRACE(path + " on " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            EXPECT_GE(r.x, 0.0f);
            EXPECT_GE(r.y, 0.0f);
            EXPECT_LE(r.x + r.width, screen.x);
            EXPECT_LE(r.y + r.height, screen.y);
            // A thumb is about 8 % of a landscape phone's height.
            EXPECT_GE(std::min(r.width, r.height), 0.08f * screen.y);
            // Each button is compared with those before it and added afterwards, so every pair is
            // checked once and none with itself. The comparisons are strict, so buttons that only
            // share an edge do not overlap.
            for (const eng::ScreenRect& o : rects)
                EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
                    << "overlaps another button";
            rects.push_back(r);
            // Nothing on top takes the tap: what the finger hits is the button or a part of it.
            eng::GameObject* hit = ui->HitTest(r.center());
            while (hit && hit != rt.Find(path)) hit = hit->parent();
            // The walk went up from the element hit until it met the button; null means it ran
            // past the root, so something outside the button took the tap.
            EXPECT_NE(hit, nullptr) << "covered";
        }
    }
}

}  // namespace
