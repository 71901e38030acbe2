// The main menu's buttons, the settings loader and screen, the colour picker and the menu camera,
// each on the least scene that shows it.

#include <memory>

#include "game/menu/color_picker.h"
#include "game/menu/garage.h"
#include "game/menu/kontrol.h"
#include "game/menu/settings.h"
#include "game/menu/settings_loader.h"
#include "game/menu/statistics.h"
#include "platform/audio/audio.h"
#include "platform/render/render_settings.h"
#include "platform/services/links.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

// Adds to FlowTest the render settings and the link opener, which the menu components reach as
// services of the runtime. Components are mostly built bare: a test fills their fields, then
// Frame() lets them start.
class MenuTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        rt.SetService<eng::RenderSettings>(&render);
        rt.SetService<eng::LinkOpener>(&links);
    }

    /// The ambient sound with a clip, so that playing it is seen.
    eng::AudioSource& Ambient() {
        auto& src = rt.CreateObject("Ambient").AddComponent<eng::AudioSource>();
        src.clip = std::make_shared<eng::AudioClip>("wind", 8000, std::vector<float>(800, 0.1f));
        // Looping keeps the short clip from running out, so isPlaying() tells what the component
        // did and not how much time has passed.
        src.loop = true;
        return src;
    }
    eng::Camera& MainCamera() {
        auto& o = rt.CreateObject("Main Camera");
        // The settings loader searches by this tag. Two calls give two tagged cameras, with which
        // the choice between them is tested.
        o.tag = "MainCamera";
        return o.AddComponent<eng::Camera>();
    }
    void Frame() { rt.Frame(0.02); }

    eng::RenderSettings render;
    eng::LinkOpener links;
};

// --- kontrol ---

TEST_F(MenuTest, NoadsHidesTheAdsOnlyAtTheNextStartOfTheMenu) {
    auto& ads = Object("Reklamlar");
    auto& menu = rt.CreateObject("Menu").AddComponent<menu::kontrol>();
    menu.reklamlar = ads;
    Frame();
    EXPECT_TRUE(eng::Log::CapturedContains("reklamlar devamediyor"));
    menu.noads();
    Frame();
    EXPECT_EQ(store.GetInt("ads"), 1);
    EXPECT_TRUE(ads.activeSelf()) << "the running menu still shows them";
    EXPECT_FALSE(eng::Log::CapturedContains("reklamlar kaldırıldı"));

    // The next start of the menu.
    auto& ads2 = Object("Reklamlar2");
    // A second kontrol on the same store stands in for a restart: noads() wrote ads = 1, and this
    // one reads it at its start and hides its own object.
    rt.CreateObject("Menu2").AddComponent<menu::kontrol>().reklamlar = ads2;
    Frame();
    EXPECT_FALSE(ads2.activeSelf());
    EXPECT_TRUE(eng::Log::CapturedContains("reklamlar kaldırıldı"));
}

TEST_F(MenuTest, IntroductionShowsUntilAcknowledged) {
    // Each panel begins in the state opposite to the one expected: Intro is off and must be
    // switched on, Intro2 is on and must be switched off. Otherwise a menu that did nothing would
    // pass.
    auto& intro = Object("Intro", false);
    auto& menu = rt.CreateObject("Menu").AddComponent<menu::kontrol>();
    menu.reklamlar = Object("Ads");
    menu.ilkPanel = intro;
    Frame();
    EXPECT_TRUE(intro.activeSelf());
    menu.ilktamam();
    EXPECT_FALSE(intro.activeSelf());
    EXPECT_EQ(store.GetInt("ilkoyun"), 1);
    auto& intro2 = Object("Intro2", true);
    auto& again = rt.CreateObject("Menu2").AddComponent<menu::kontrol>();
    again.reklamlar = Object("Ads2");
    again.ilkPanel = intro2;
    Frame();
    EXPECT_FALSE(intro2.activeSelf()) << "acknowledged once, not shown again";
}

TEST_F(MenuTest, SkyAndQualityButtonsActAtOnce) {
    auto& menu = rt.CreateObject("Menu").AddComponent<menu::kontrol>();
    menu.reklamlar = Object("Ads");
    menu.bir = eng::RenderSettings::SkyPreset(0);
    menu.iki = eng::RenderSettings::SkyPreset(1);
    menu.uc = eng::RenderSettings::SkyPreset(2);
    Frame();
    // Pressed in the order 2, 3, 1, so no press repeats the sky before it. The material pointers
    // are compared, not their contents.
    menu.skydegis2();
    EXPECT_EQ(render.skybox, menu.iki.shared());
    menu.skydegis3();
    EXPECT_EQ(render.skybox, menu.uc.shared());
    menu.skydegis();
    EXPECT_EQ(render.skybox, menu.bir.shared());
    menu.lows();
    EXPECT_EQ(render.QualityLevel(), 0);
    menu.orta();
    EXPECT_EQ(render.QualityLevel(), 1);
    menu.yuksek();
    EXPECT_EQ(render.QualityLevel(), 2);
    // GetInt gives 0 for a missing key. The last button set level 2, so a stored choice would read
    // 2 here.
    EXPECT_EQ(store.GetInt("Quality"), 0) << "the menu's quality buttons store nothing";
}

TEST_F(MenuTest, UnlockLevelsWritesThirty) {
    auto& menu = rt.CreateObject("Menu").AddComponent<menu::kontrol>();
    menu.reklamlar = Object("Ads");
    menu.unlocklevels();
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 30);
}

TEST_F(MenuTest, LinksOpenTheirSettingAndRefuseOthers) {
    // rate() and insta() each open the address under their own key. The opener refuses the second
    // because it is not https, so one address is recorded and one refusal is logged.
    links.SetLinks({{"rate", "https://example.org/rate"}, {"insta", "javascript:alert(1)"}});
    auto& menu = rt.CreateObject("Menu").AddComponent<menu::kontrol>();
    menu.reklamlar = Object("Ads");
    menu.rate();
    menu.insta();
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], "https://example.org/rate");
    EXPECT_EQ(eng::Log::CapturedCount("refused to open 'javascript:alert(1)'"), 1);
}

TEST_F(MenuTest, CikisQuits) {
    auto& menu = rt.CreateObject("Menu").AddComponent<menu::kontrol>();
    menu.reklamlar = Object("Ads");
    menu.cikis();
    EXPECT_TRUE(rt.QuitRequested());
}

// --- SettingsLoader ---

struct StoredSwitches {
    const char* name;
    // The stored values. The test writes all three, so the case named Absent stores zeros, which
    // is also what GetInt returns for a missing key.
    int ambient, shaft, bloom;
    bool playing, shafts, bloomOn;
};

// MenuTest is a plain fixture, so the parameter comes in through WithParamInterface; TestWithParam
// would bring a second Test base.
class SettingsLoaderTest : public MenuTest, public ::testing::WithParamInterface<StoredSwitches> {};

// The store must be filled before Frame(), in which the loader starts, finds the camera and
// applies the values. A 1 counts as off just like a 0.
TEST_P(SettingsLoaderTest, OnlyThreeCountsAsOn) {
    const StoredSwitches& c = GetParam();
    store.SetInt("AmbientSound", c.ambient);
    store.SetInt("Shaft", c.shaft);
    store.SetInt("amplifyColor", c.bloom);
    auto& ambient = Ambient();
    auto& cam = MainCamera();
    cam.sunShafts = cam.bloom = !c.shafts;  // the loader sets both either way
    auto& loader = rt.CreateObject("Settings").AddComponent<menu::SettingsLoader>();
    loader.AmbiantSound = ambient;
    Frame();
    EXPECT_EQ(ambient.isPlaying(), c.playing);
    EXPECT_EQ(loader.mainCamera.TryGet(), &cam) << "found by its tag";
    EXPECT_EQ(cam.sunShafts, c.shafts);
    EXPECT_EQ(cam.bloom, c.bloomOn);
}

INSTANTIATE_TEST_SUITE_P(Menu, SettingsLoaderTest,
                         ::testing::Values(StoredSwitches{"AllOn", 3, 3, 3, true, true, true},
                                           StoredSwitches{"OneIsOff", 1, 1, 1, false, false, false},
                                           StoredSwitches{"Absent", 0, 0, 0, false, false, false},
                                           StoredSwitches{"ShaftsOnly", 3, 3, 0, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, LoaderWithoutCameraSkipsTheEffects) {
    // With no camera in the scene the sound must still start, so the camera search may not stop
    // the rest of the loader's work.
    store.SetInt("AmbientSound", 3);
    auto& ambient = Ambient();
    rt.CreateObject("Settings").AddComponent<menu::SettingsLoader>().AmbiantSound = ambient;
    Frame();
    EXPECT_TRUE(ambient.isPlaying());
}

// The game scene's level, and with it the camera, is switched on after the loader has started.
TEST_F(MenuTest, LoaderAppliesTheEffectsToACameraSwitchedOnLater) {
    store.SetInt("Shaft", 3);
    store.SetInt("amplifyColor", 3);
    auto& cam = MainCamera();
    // Switched off before the loader exists, so the loader's first search comes up empty and has
    // to be repeated in a later frame.
    cam.gameObject().SetActive(false);
    auto& loader = rt.CreateObject("Settings").AddComponent<menu::SettingsLoader>();
    loader.AmbiantSound = Ambient();
    Frame();
    EXPECT_FALSE(cam.sunShafts) << "not found while its object is off";
    cam.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(loader.mainCamera.TryGet(), &cam);
    EXPECT_TRUE(cam.sunShafts);
    EXPECT_TRUE(cam.bloom);
}

// A machine's hook camera is tagged too but does not draw until chosen: the drawing one gets the effects.
TEST_F(MenuTest, LoaderPrefersTheTaggedCameraThatDraws) {
    store.SetInt("amplifyColor", 3);
    auto& hookCam = MainCamera();
    // The component is disabled while its object stays active, so the tag alone does not rule it
    // out. It is also created first, so simply taking the first tagged camera could pick the wrong
    // one.
    hookCam.SetEnabled(false);
    auto& cam = MainCamera();
    auto& loader = rt.CreateObject("Settings").AddComponent<menu::SettingsLoader>();
    loader.AmbiantSound = Ambient();
    Frame();
    EXPECT_EQ(loader.mainCamera.TryGet(), &cam);
    EXPECT_TRUE(cam.bloom);
    EXPECT_FALSE(hookCam.bloom);
}

// --- Settings screen ---

class SettingsScreen : public MenuTest {
protected:
    // Builds the loader, the screen and its controls, then runs the frame in which they start. A
    // test must fill the store before calling it, since the controls are set from the store at
    // that point.
    void Build() {
        ambient = &Ambient();
        cam = &MainCamera();
        loader = &rt.CreateObject("Loader").AddComponent<menu::SettingsLoader>();
        loader->AmbiantSound = *ambient;
        auto& panel = rt.CreateObject("SettingsPanel");
        auto toggle = [&](const char* name) -> eng::Toggle& { return rt.CreateObject(name, &panel).AddComponent<eng::Toggle>(); };
        auto drop = [&](const char* name) -> eng::Dropdown& {
            auto& d = rt.CreateObject(name, &panel).AddComponent<eng::Dropdown>();
            d.options = {"A", "B", "C", "D"};
            return d;
        };
        screen = &panel.AddComponent<menu::Settings>();
        screen->AmbientSound = toggle("Ambient");
        screen->Shaft = toggle("Shaft");
        screen->amplifyColor = toggle("Bloom");
        screen->qualityDrop = drop("Quality");
        screen->resolutionDrop = drop("Resolution");
        Frame();
    }
    // Null until Build() has run. The runtime owns the objects, so a pointer is dead once its
    // object has been destroyed.
    eng::AudioSource* ambient = nullptr;
    eng::Camera* cam = nullptr;
    menu::SettingsLoader* loader = nullptr;
    menu::Settings* screen = nullptr;
};

TEST_F(SettingsScreen, ShowsTheStoredState) {
    store.SetInt("AmbientSound", 1);
    store.SetInt("Shaft", 3);
    store.SetInt("amplifyColor", 0);
    store.SetInt("Quality", 1);
    store.SetInt("Resolution", 2);
    Build();
    EXPECT_FALSE(screen->AmbientSound->isOn) << "1 shows the switch off";
    EXPECT_TRUE(screen->Shaft->isOn);
    EXPECT_FALSE(screen->amplifyColor->isOn);
    EXPECT_EQ(screen->qualityDrop->value, 1) << "the second quality entry";
    EXPECT_EQ(screen->resolutionDrop->value, 2);
    // Showing the screen also applies the stored resolution: entry 2 sets the render scale that
    // ResolutionScale(2) gives.
    EXPECT_FLOAT_EQ(render.renderScale, screen->ResolutionScale(2));
}

// The quality list and the level the game runs at agree: a stored choice is shown (and applied at the
// start of a run, ApplyStoredQuality); without one the list shows the running level.
struct QualityCase {
    const char* name;
    bool hasStored;  // false: no "Quality" in the store
    // stored is ignored when hasStored is false; running is the level in force before the stored
    // one is applied.
    int stored, running;
    int shown, applied;
};

class QualityShown : public SettingsScreen, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityShown, ListAndRunningLevelAgree) {
    const QualityCase& c = GetParam();
    if (c.hasStored) store.SetInt("Quality", c.stored);
    render.SetQualityLevel(c.running);
    menu::ApplyStoredQuality(store, render);
    Build();
    EXPECT_EQ(screen->qualityDrop->value, c.shown);
    EXPECT_EQ(render.QualityLevel(), c.applied);
    EXPECT_EQ(store.HasKey("Quality"), c.hasStored) << "showing stores nothing";
}

// A fresh store leaves level 2 or 1 as it was, although GetInt would read 0 there, so a missing
// choice and a stored low one must be told apart. A stored -4 is held at 0 in both places.
INSTANTIATE_TEST_SUITE_P(Quality, QualityShown,
                         ::testing::Values(QualityCase{"FreshStoreAtHigh", false, 0, 2, 2, 2},
                                           QualityCase{"FreshStoreAtMedium", false, 0, 1, 1, 1},
                                           QualityCase{"StoredLow", true, 0, 2, 0, 0},
                                           QualityCase{"StoredMedium", true, 1, 2, 1, 1},
                                           QualityCase{"StoredNegativeShowsAndRunsTheLowest", true, -4, 2, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsScreen, SwitchIsSavedOneFrameLaterAndApplied) {
    store.SetInt("AmbientSound", 3);
    Build();
    ASSERT_TRUE(ambient->isPlaying());
    // Setting isOn and then calling the handler plays the part of a click. Off is saved as 0 and
    // on as 3, the value the loader takes for on.
    screen->AmbientSound->isOn = false;
    screen->Set_AmbientSound();
    EXPECT_EQ(store.GetInt("AmbientSound"), 3) << "not before the end of the frame";
    Frame();
    EXPECT_EQ(store.GetInt("AmbientSound"), 0);
    EXPECT_FALSE(ambient->isPlaying());
    screen->AmbientSound->isOn = true;
    screen->Set_AmbientSound();
    Frame();
    EXPECT_EQ(store.GetInt("AmbientSound"), 3);
    EXPECT_TRUE(ambient->isPlaying());
}

TEST_F(SettingsScreen, EitherEffectChangeReappliesBoth) {
    store.SetInt("Shaft", 3);
    store.SetInt("amplifyColor", 0);
    Build();
    cam->sunShafts = false;  // whatever the camera holds, both follow the store
    screen->amplifyColor->isOn = true;
    // Changing bloom applies both keys again: Shaft is still 3 in the store, so the shafts cleared
    // above come back on.
    screen->Set_AmplifyColor();
    Frame();
    EXPECT_EQ(store.GetInt("amplifyColor"), 3);
    EXPECT_TRUE(cam->bloom);
    EXPECT_TRUE(cam->sunShafts);
    screen->Shaft->isOn = false;
    screen->Set_Shaft();
    Frame();
    EXPECT_EQ(store.GetInt("Shaft"), 0);
    EXPECT_FALSE(cam->sunShafts);
    EXPECT_TRUE(cam->bloom) << "bloom stays on";
}

TEST_F(SettingsScreen, BehindThePauseMenuTheSwitchSavesAtOnce) {
    Build();
    // Set after Build(), so the screen has started normally. The handler cannot wait for a later
    // frame here, so store and camera are checked with no Frame() call.
    rt.mutableTime().timeScale = 0;  // paused: no sequence would run
    screen->Shaft->isOn = true;
    screen->Set_Shaft();
    EXPECT_EQ(store.GetInt("Shaft"), 3);
    EXPECT_TRUE(cam->sunShafts);
}

TEST_F(SettingsScreen, WithoutLoaderTheSwitchIsStillStored) {
    Build();
    rt.Destroy(loader->gameObject());
    Frame();
    screen->Shaft->isOn = true;
    screen->Set_Shaft();
    Frame();
    EXPECT_EQ(store.GetInt("Shaft"), 3);
}

TEST_F(SettingsScreen, QualityAndResolutionAreStoredAndApplied) {
    Build();
    // Changes the entry without running a callback, so the explicit handler call below is the one
    // that stores and applies it.
    screen->qualityDrop->SetValueWithoutNotify(0);
    screen->SetQualityLevel();
    EXPECT_EQ(store.GetInt("Quality"), 0);
    EXPECT_EQ(render.QualityLevel(), 0);
    screen->resolutionDrop->SetValueWithoutNotify(3);
    screen->SetResolution();
    EXPECT_EQ(store.GetInt("Resolution"), 3);
    EXPECT_FLOAT_EQ(render.renderScale, 0.5f);
}

// --- ColorPicker and ColorLoader ---

class Paint : public MenuTest {
protected:
    // Each call gives a new material, so painting one cannot colour another. White is not in
    // colors, so an unpainted material is recognised.
    std::shared_ptr<eng::Material> Mat() {
        auto m = std::make_shared<eng::Material>();
        m->color = eng::Colors::White;
        return m;
    }
    std::vector<eng::Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
};

TEST_F(Paint, SetColorStoresUnderTheSelectedTruckAndPaintsBoth) {
    // TruckID picks the key: truck 1 and colour 2 store TruckColor1 = 2, and truck 0's key stays
    // at its default.
    store.SetInt("TruckID", 1);
    auto& picker = rt.CreateObject("Picker").AddComponent<menu::ColorPicker>();
    picker.renk = Mat();
    picker.mini = Mat();
    picker.Colors = colors;
    picker.SetColor(2);
    EXPECT_EQ(store.GetInt("TruckColor1"), 2);
    EXPECT_EQ(store.GetInt("TruckColor0"), 0);
    EXPECT_EQ(picker.renk->color, colors[2]);
    EXPECT_EQ(picker.mini->color, colors[2]);
}

TEST_F(Paint, IndexOutsideTheListStoresAndPaintsNothing) {
    store.SetInt("TruckColor0", 1);
    auto& picker = rt.CreateObject("Picker").AddComponent<menu::ColorPicker>();
    picker.renk = Mat();
    picker.mini = Mat();
    picker.Colors = colors;
    // 3 is one past the last index and -1 lies before the first. TruckColor0 starts at 1, so a
    // write of either value, or a reset to 0, would be seen.
    for (int id : {3, -1}) {
        picker.SetColor(id);
        EXPECT_EQ(store.GetInt("TruckColor0"), 1) << id;
        EXPECT_EQ(picker.renk->color, eng::Colors::White) << id;
        EXPECT_EQ(picker.mini->color, eng::Colors::White) << id;
    }
}

TEST_F(Paint, LoaderPaintsTheStoredColourAndFollowsAChange) {
    store.SetInt("TruckColor1", 2);
    auto& loader = rt.CreateObject("Crane").AddComponent<menu::ColorLoader>();
    // The loader reads the key of its own truckIndex, not of the selected TruckID, and looks again
    // in later frames, so a new colour shows without a reload.
    loader.truckIndex = 1;
    loader.renk = Mat();
    loader.Colors = colors;
    Frame();
    EXPECT_EQ(loader.renk->color, colors[2]);
    store.SetInt("TruckColor1", 0);
    Frame();
    EXPECT_EQ(loader.renk->color, colors[0]);
    store.SetInt("TruckColor1", 9);  // a stale index leaves the paint alone
    Frame();
    EXPECT_EQ(loader.renk->color, colors[0]);
}

TEST_F(Paint, GarageTruckChoiceIsStoredAndShown) {
    auto& truck = Object("Truck");
    auto& crane = Object("Crane");
    auto& select = rt.CreateObject("Garage").AddComponent<menu::GarageSelect>();
    select.trucks = {truck, crane};
    // With no TruckID stored the choice is 0, so the first frame shows the truck and hides the
    // crane.
    Frame();
    EXPECT_TRUE(truck.activeSelf());
    EXPECT_FALSE(crane.activeSelf());
    select.SelectTruck(1);
    EXPECT_EQ(store.GetInt("TruckID"), 1);
    EXPECT_TRUE(crane.activeSelf());
    EXPECT_FALSE(truck.activeSelf());
    select.SelectTruck(5);
    EXPECT_EQ(store.GetInt("TruckID"), 1) << "no truck 5";
}

// --- MenuCamera ---

struct SceneCase {
    const char* scene;
    bool cameraStays;
};

class MenuCameraTest : public MenuTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(MenuCameraTest, GarageScenesHideTheMenuCamera) {
    const std::string scene = GetParam().scene;
    // The scene is registered under the name being tested, as the camera decides by the name of
    // the scene it is loaded in.
    rt.RegisterScene(scene, [](eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots, std::string&) {
        auto cam = std::make_unique<eng::GameObject>("MenuCam");
        cam->AddComponent<eng::Camera>();
        cam->AddComponent<menu::MenuCamera>();
        roots.push_back(std::move(cam));
        return true;
    });
    ASSERT_TRUE(rt.LoadSceneNow(scene));
    Frame();
    // Find returns the object even when it is inactive, so a hidden camera passes this check and
    // is judged by activeSelf() below.
    ASSERT_NE(rt.Find("MenuCam"), nullptr);
    EXPECT_EQ(rt.Find("MenuCam")->activeSelf(), GetParam().cameraStays);
}

// Garage may stand anywhere in the name, as in MyGarageScene, but its case matters: garage keeps
// the camera.
INSTANTIATE_TEST_SUITE_P(Menu, MenuCameraTest,
                         ::testing::Values(SceneCase{"Garage", false}, SceneCase{"Garage2", false},
                                           SceneCase{"MyGarageScene", false}, SceneCase{"giris", true},
                                           SceneCase{"garage", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

// --- Statistics ---

TEST_F(MenuTest, StatisticsShowTheTotalsAndBestTimes) {
    // The six totals all differ, so two labels showing each other's value would be noticed.
    store.SetInt("TotalPassed", 7);
    store.SetInt("PassedLevels", 4);
    store.SetInt("TotalFailed", 2);
    store.SetInt("Coins", 850);
    store.SetInt("LevelXP", 31);
    store.SetInt("TotalCollisions", 5);
    store.SetFloat("TruckMinutes1", 1.0f);
    // 1 minute and 7.6 seconds must show as 01:07: the fraction is cut off, since rounding would
    // give 01:08.
    store.SetFloat("TruckSeconds1", 7.6f);
    // Created inactive so that Statistics does not start before its labels are set;
    // SetActive(true) below lets it fill them in the next frame.
    auto& panel = Object("Stats", false);
    auto text = [&](const char* name) -> eng::Text& { return rt.CreateObject(name, &panel).AddComponent<eng::Text>(); };
    auto& stats = panel.AddComponent<menu::Statistics>();
    stats.passed = text("Passed");
    stats.passedLevels = text("PassedLevels");
    stats.failed = text("Failed");
    stats.coins = text("Coins");
    stats.experience = text("XP");
    stats.collisions = text("Hits");
    stats.bestTimes = {text("Best0"), text("Best1")};
    panel.SetActive(true);
    Frame();
    EXPECT_EQ(stats.passed->text, "7");
    EXPECT_EQ(stats.passedLevels->text, "4");
    EXPECT_EQ(stats.failed->text, "2");
    EXPECT_EQ(stats.coins->text, "850");
    EXPECT_EQ(stats.experience->text, "31");
    EXPECT_EQ(stats.collisions->text, "5");
    // No time is stored under index 0, so dashes stand in place of 00:00.
    EXPECT_EQ(stats.bestTimes[0]->text, "--:--");
    EXPECT_EQ(stats.bestTimes[1]->text, "01:07");
}

}  // namespace
