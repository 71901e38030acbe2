// The menu's screens played on the game harness: the first-play introduction, the settings screen
// from the menu and from the pause menu, the statistics screen, the garage's paint reaching the
// levels, and the analytics events of a run that starts at the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/menu/analytics_control.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace {

using levels::LevelRun;

// A false result does not tell a hidden object from a missing one, so tests that expect false use
// paths that another check or click has shown to lead somewhere, or that lie below such a path.
bool Shown(LevelRun& run, const std::string& path) {
    eng::GameObject* o = run.rt().Find(path);
    return o && o->activeInHierarchy();
}

// Press and release go in separately, and the frame after them lets the game act on the click
// before the caller looks. An ASSERT that fails here leaves only this helper: the calling test is
// marked failed but runs on.
void Click(LevelRun& run, const std::string& path) {
    ASSERT_TRUE(run.ui().PressButtonByPath(path, true)) << path;
    ASSERT_TRUE(run.ui().PressButtonByPath(path, false)) << path;
    run.harness().Frame();
}

std::string Text(LevelRun& run, const std::string& path) {
    eng::GameObject* o = run.rt().Find(path);
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
}

/// The (status, name) pairs of the run's analytics log.
std::vector<std::pair<std::string, std::string>> Events(LevelRun& run) {
    // A log that does not exist yet gives an empty list, since getline fails at once on a stream
    // that did not open.
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(run.dir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a broken line parses to a discarded value. That is not an
        // object, so the line is skipped and the rest of the log still counts. A missing key
        // becomes an empty string.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object()) out.emplace_back(j.value("status", ""), j.value("name", ""));
    }
    return out;
}

// Asks only whether the pair occurs somewhere in the log; its position and how often it occurs are
// not checked. Both names are made into strings because std::find compares them with pairs of
// strings.
bool Has(const std::vector<std::pair<std::string, std::string>>& events, const char* status, const char* name) {
    return std::find(events.begin(), events.end(), std::make_pair(std::string(status), std::string(name))) != events.end();
}

TEST(MenuScreens, IntroductionShowsOnAFreshStoreUntilAcknowledged) {
    // The name given to the run differs from test to test.
    LevelRun run("intro");
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.harness().Frame();
    EXPECT_TRUE(Shown(run, "MenuScreens/Intro"));
    Click(run, "MenuScreens/Intro/Panel/Ok");
    EXPECT_FALSE(Shown(run, "MenuScreens/Intro"));
    // The acknowledgement is kept in the store as well as closing the panel; without the stored
    // value the screen could not know on a later start that it had been read.
    EXPECT_EQ(run.store().GetInt("ilkoyun"), 1);
}

TEST(MenuScreens, SettingsScreenOpensFromTheMenuAndSavesASwitch) {
    LevelRun run("settings");
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.harness().Frame();
    Click(run, "MenuCanvas/SettingsButton");
    ASSERT_TRUE(Shown(run, "MenuScreens/Settings"));
    // The camera is fetched once, and the same pointer is read before and after the switch, so the
    // new setting has to reach the camera already in the scene, with no scene load between.
    auto* cam = eng::Camera::Main(run.rt());
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->bloom);
    Click(run, "MenuScreens/Settings/Panel/Bloom/Switch");
    run.harness().Frame();
    EXPECT_EQ(run.store().GetInt("amplifyColor"), 3);
    EXPECT_TRUE(cam->bloom) << "applied at once in the menu";
    // Nothing is compared after this click: what is tested is that the button is there and takes a
    // press, through the asserts inside Click.
    Click(run, "MenuScreens/Settings/Panel/Sky1");
    Click(run, "MenuScreens/Settings/Panel/Close");
    EXPECT_FALSE(Shown(run, "MenuScreens/Settings"));
}

/// One start of the game on store `db` at the menu: the quality list's entry and the level the game runs at.
struct QualityStart {
    // An early return from QualityOn leaves the -1 here and in running. The test expects 0 or 2,
    // so a start that failed part way cannot pass for a real level.
    int shown = -1;
    std::string label;
    int running = -1;
};

// Each call builds a harness of its own and destroys it on return, so two calls on the same file
// are two separate starts that share nothing but the store. The results are copied out before the
// harness goes.
QualityStart QualityOn(const std::string& db, int choose = -1) {
    app::HarnessSetup s;
    s.assets = SANTIYE_SOURCE_DIR "/assets";
    s.store = db;
    app::GameHarness h(std::move(s));
    QualityStart out;
    // The renderer is required because the running level is read from its settings. Failures
    // return early instead of using ASSERT, which works only in functions returning void.
    if (!h.Build() || !h.LoadScene("giris", -1) || !h.renderer()) return out;
    h.Frame();
    if (!h.ui().PressButtonByPath("MenuCanvas/SettingsButton", true) ||
        !h.ui().PressButtonByPath("MenuCanvas/SettingsButton", false))
        return out;
    h.Frame();
    eng::GameObject* list = h.rt().Find("MenuScreens/Settings/Panel/Quality/List");
    auto* drop = list ? list->GetComponent<eng::Dropdown>() : nullptr;
    if (!drop) return out;
    // The three values are read before any choice is made, so the result describes how the game
    // started, even when the call goes on to store another level.
    out.shown = drop->value;
    out.label = drop->options.at(size_t(drop->value));
    out.running = h.renderer()->settings().QualityLevel();
    // The default of -1 leaves the stored level alone, so the caller can look at a start without
    // changing it.
    if (choose >= 0) {
        drop->SetValue(choose);  // as a click on the entry: SetQualityLevel stores and applies it
        h.Frame();
    }
    return out;
}

TEST(MenuScreens, QualityListShowsTheLevelTheGameRunsAt) {
    levels::TempDir dir("quality");
    // Both starts below must use this one path; with a second file the later start would be a
    // fresh one again and show 2.
    const std::string db = (dir.path / "p.db").string();
    // Asks for entry 0 but expects 2 in the result, because the values were taken before the
    // choice. The 0 shows up only in the second start.
    const QualityStart fresh = QualityOn(db, 0);
    EXPECT_EQ(fresh.running, 2) << "the game starts at high quality";
    EXPECT_EQ(fresh.shown, fresh.running) << "a fresh store shows it";
    EXPECT_EQ(fresh.label, "Yüksek");
    const QualityStart next = QualityOn(db);
    EXPECT_EQ(next.shown, 0) << "the choice was stored";
    EXPECT_EQ(next.running, 0) << "and holds from the start of the next run";
    EXPECT_EQ(next.label, "Düşük");
}

// Leaving a level for the menu from its result panel shows an interstitial over the menu: its close
// button comes after the delay and closes it. Once the ads are removed, the way back shows none.
struct InterstitialCase {
    // Names the test case as well as the run. gtest takes only letters, digits and underscores
    // here, and each name must be unique within the suite.
    const char* name;
    // Path of the result panel; the test adds "/Menu" to it to find the button that leaves the
    // level.
    const char* panel;
    bool adsRemoved;
};

class LeavingALevel : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(LeavingALevel, ShowsAnInterstitialOverTheMenuUnlessAdsWereRemoved) {
    const InterstitialCase& c = GetParam();
    LevelRun run(std::string("interstitial_") + c.name);
    ASSERT_TRUE(run.Start("dozer", 0)) << run.error;
    // The flag is written while the level is already running, so this case covers ads removed
    // during play: the way back must respect the value as it is then.
    if (c.adsRemoved) run.store().SetInt("ads", 1);
    run.Simulate(1.5);  // the level's interstitial has loaded
    eng::GameObject* panel = run.rt().Find(c.panel);
    ASSERT_NE(panel, nullptr);
    // The panel is switched on by hand, so the test need not win or lose the level first. It may
    // be inactive until here, which is why only its existence is asserted above.
    panel->SetActive(true);
    run.harness().Frame();
    Click(run, std::string(c.panel) + "/Menu");
    // Long enough for the menu to be loaded, yet short enough that the close button must still be
    // hidden below.
    run.Simulate(0.5);
    ASSERT_EQ(run.rt().ActiveSceneName(), "giris");
    if (c.adsRemoved) {
        EXPECT_EQ(run.rt().Find("AdScreen"), nullptr);
        // No ad screen exists in this case, so there is nothing left to wait for or close.
        return;
    }
    ASSERT_TRUE(Shown(run, "AdScreen")) << "over the menu";
    EXPECT_FALSE(Shown(run, "AdScreen/Close")) << "not before the delay";
    EXPECT_FALSE(Text(run, "AdScreen/Countdown").empty()) << "the seconds until it can be closed";
    // About 3.5 seconds have now passed since the click on Menu, and the close button must have
    // come within that time.
    run.Simulate(3.0);
    ASSERT_TRUE(Shown(run, "AdScreen/Close"));
    Click(run, "AdScreen/Close");
    run.harness().Frame();
    // Find must return null, so the ad screen has to be gone altogether; hiding it would not be
    // enough.
    EXPECT_EQ(run.rt().Find("AdScreen"), nullptr) << "closed: the menu is free";
}

// The lambda turns each case's name into the last part of the test name, so a failure reads as
// Failed or Finished instead of an index.
INSTANTIATE_TEST_SUITE_P(ResultPanels, LeavingALevel,
                         ::testing::Values(InterstitialCase{"Failed", "UI/Failed", false},
                                           InterstitialCase{"Finished", "Levels/Level0/LevelUI/Finish", false},
                                           InterstitialCase{"FailedAdsRemoved", "UI/Failed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuScreens, UnlockLevelsOpensEveryCardOnTheNextStart) {
    LevelRun run("unlock");
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.harness().Frame();
    Click(run, "MenuCanvas/SettingsButton");
    Click(run, "MenuScreens/Settings/Panel/Unlock");
    EXPECT_EQ(run.store().GetInt("TruckLevelNum"), 30);
    // The locks are looked at only after the menu has been loaded again. Whether the cards change
    // while the settings screen is still open is left untested.
    ASSERT_TRUE(run.harness().LoadScene("giris"));
    run.harness().Frame();
    // The stored 30 lies above every card id tried here, 0 to 7, so no card may keep its lock.
    for (int id = 0; id < 8; ++id)
        EXPECT_FALSE(Shown(run, "MenuCanvas/LevelSelect/Grid/Level" + std::to_string(id) + "/Lock")) << id;
}

TEST(MenuScreens, StatisticsShowTheStoredTotals) {
    LevelRun run("stats");
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    // The totals are written after the menu has loaded but before the screen is opened, so the
    // screen must show these values and not ones read earlier.
    run.store().SetInt("TotalPassed", 4);
    run.store().SetInt("Coins", 1234);
    run.harness().Frame();
    Click(run, "MenuCanvas/StatisticsButton");
    ASSERT_TRUE(Shown(run, "MenuScreens/Statistics"));
    EXPECT_EQ(Text(run, "MenuScreens/Statistics/Panel/Value_passed"), "4");
    EXPECT_EQ(Text(run, "MenuScreens/Statistics/Panel/Value_coins"), "1234");
}

TEST(MenuScreens, GaragePaintIsStoredAndPaintsTheCraneInTheLevels) {
    LevelRun run("garage");
    // The menu first, as a player comes: its first run writes the trucks' first paints.
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.harness().Frame();
    // The garage is loaded within the same run, so it works on the store the menu has just filled.
    ASSERT_TRUE(run.harness().LoadScene("Garage")) << run.harness().error();
    run.harness().Frame();
    EXPECT_TRUE(Shown(run, "Turntable/Truck"));
    Click(run, "GarageCanvas/Truck1");
    EXPECT_TRUE(Shown(run, "Turntable/CraneTruck"));
    EXPECT_FALSE(Shown(run, "Turntable/Truck"));
    Click(run, "GarageCanvas/Colors/Color2");
    EXPECT_EQ(run.store().GetInt("TruckID"), 1);
    // The key ends in the truck's id, 1, and the value is the colour's index counted from 0:
    // Color2 is stored as 2 and is the third paint.
    EXPECT_EQ(run.store().GetInt("TruckColor1"), 2);
    ASSERT_TRUE(run.harness().LoadScene("dozer", 4));
    run.harness().Frame();
    std::string error;
    // The paint is read from the library's model, not from an object in the scene. The cast checks
    // nothing at run time; it relies on the asset type asked for in the call.
    auto crane = std::static_pointer_cast<eng::Model>(
        eng::AssetLibrary::Global().Load(eng::Model::kAssetType, "models/crane.glb", error));
    ASSERT_TRUE(crane) << error;
    eng::Color paint{};
    for (auto& m : crane->materials)
        if (m->name == "CraneYellow") paint = m->color;
    EXPECT_NEAR(paint.r, 0.8f, 1e-4);  // the third paint, red
    EXPECT_NEAR(paint.g, 0.12f, 1e-4);
}

TEST(MenuScreens, PauseMenuOpensTheSettingsScreen) {
    LevelRun run("pause");
    ASSERT_TRUE(run.Start("dozer", 0)) << run.error;
    run.harness().Frame();
    Click(run, "Levels/Level0/LevelUI/Helper/Close");
    Click(run, "UI/PauseButton");
    ASSERT_TRUE(Shown(run, "UI/Pause")) << "paused";
    Click(run, "UI/Pause/Settings");
    // The same panel hangs under GameScreens in a level and under MenuScreens in the menu, so
    // paths cannot be shared between the two.
    ASSERT_TRUE(Shown(run, "GameScreens/Settings"));
    Click(run, "GameScreens/Settings/Panel/AmbientSound/Switch");
    EXPECT_EQ(run.store().GetInt("AmbientSound"), 0) << "switched off behind the pause menu, at once";
}

TEST(MenuScreens, RunFromTheMenuReportsLevelOneStart) {
    LevelRun run("analytics0");
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    run.harness().Frame();
    // On a fresh store the introduction is open over the menu, so it is acknowledged before a
    // level is picked.
    Click(run, "MenuScreens/Intro/Panel/Ok");
    Click(run, "MenuCanvas/LevelSelect/Grid/Level0");
    run.Simulate(3.0);
    ASSERT_EQ(run.rt().ActiveSceneName(), "dozer");
    ASSERT_NE(menu::analyticsControl::instance(), nullptr) << "kept across the load";
    // Levels are reported counted from 1 while ids count from 0: the card Level0 starts id 0,
    // which is logged as "level 1".
    EXPECT_TRUE(Has(Events(run), "start", "level 1"));
}

TEST(MenuScreens, RunFromTheMenuThroughLevelThreeReportsItsStartAndCompletion) {
    LevelRun run("analytics3");
    // The menu first (its reporter is kept), then level 3 as the level select starts it, with its script.
    ASSERT_TRUE(run.Start("giris", -1, "assets/scripts/level3.txt")) << run.error;
    ASSERT_TRUE(run.harness().LoadScene("dozer", 3)) << run.harness().error();
    // Gives the input script 150 simulated seconds to play the level to its end; the completion
    // event below depends on it getting there.
    run.Simulate(150);
    // The log is read once, after the run, so both checks look at the same events. Id 3 is
    // reported as "level 4".
    const auto events = Events(run);
    EXPECT_TRUE(Has(events, "start", "level 4"));
    EXPECT_TRUE(Has(events, "complete", "level 4"));
}

// The banners: at the bottom of the menu, at the top of a running level (the machines' controls fill
// the bottom corners); gone once the player removed the ads (the flag acts when the scene starts next).
struct BannerCase {
    const char* name;
    const char* scene;
    // The menu is started with -1, the levels with their id counted from 0.
    int level;
    bool adsRemoved;
    // Selects both the inset and the object name to check: insetTop with AdBannerTop, or
    // insetBottom with AdBanner.
    bool top;
};

class Banner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(Banner, ShowsUnlessTheAdsWereRemoved) {
    const BannerCase& c = GetParam();
    LevelRun run(std::string("banner_") + c.name);
    ASSERT_TRUE(run.Start(c.scene, c.level)) << run.error;
    if (c.adsRemoved) {
        run.store().SetInt("ads", 1);
        // The first start ran without the flag, so the scene is loaded a second time to make it
        // count.
        ASSERT_TRUE(run.harness().LoadScene(c.scene, c.level)) << run.harness().error();
    }
    run.Simulate(2.0);
    const float inset = c.top ? run.ui().insetTop() : run.ui().insetBottom();
    // The sum equals one inset only if the other is zero. With 50 at the bottom and none at the
    // top it is 50; a second banner of 50 would make it 100.
    EXPECT_EQ(run.ui().insetTop() + run.ui().insetBottom(), inset) << "one banner";
    if (c.adsRemoved) {
        // Both names are looked up, whichever edge the case uses, so a banner at the wrong edge or
        // one left from the first load is noticed too.
        EXPECT_EQ(run.rt().Find("AdBanner"), nullptr);
        EXPECT_EQ(run.rt().Find("AdBannerTop"), nullptr);
        EXPECT_EQ(inset, 0.0f) << "nothing to make room for";
    } else {
        EXPECT_NE(run.rt().Find(c.top ? "AdBannerTop" : "AdBanner"), nullptr);
        EXPECT_GT(inset, 0.0f) << "the other canvases keep clear of it";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Banner,
                         ::testing::Values(BannerCase{"Menu", "giris", -1, false, false},
                                           BannerCase{"MenuAdsRemoved", "giris", -1, true, false},
                                           BannerCase{"Level0", "dozer", 0, false, true},
                                           BannerCase{"Level4", "dozer", 4, false, true},
                                           BannerCase{"Level4AdsRemoved", "dozer", 4, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
