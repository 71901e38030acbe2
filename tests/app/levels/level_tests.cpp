// Every level of the game scene played to its win by its input script, as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/render/camera.h"
#include "platform/scene_io/scene_file.h"
#include "tests/app/levels/level_run.h"

namespace levels {
namespace {

struct LevelCase {
    int level;
    const char* script;
    const char* starKey;  // stars written by a parking win; nullptr for delivery levels
    int stars;
    const char* logLine;  // a line the win writes
};

class LevelWin : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelWin, ScriptPlaysTheLevelToItsWinAndUnlocksTheNext) {
    const LevelCase c = GetParam();
    LevelRun run("level" + std::to_string(c.level));
    eng::Log::BeginCapture();
    ASSERT_TRUE(run.Start("dozer", c.level, c.script)) << run.error;
    // First run as from the menu: levels up to this one are open.
    run.store().SetInt("TruckLevelNum", c.level + 1);
    run.Simulate(400);
    EXPECT_TRUE(run.rt().QuitRequested()) << "the script ends with stop";
    if (c.starKey) {
        EXPECT_EQ(run.store().GetInt(c.starKey), c.stars);
    }
    if (c.logLine) {
        EXPECT_TRUE(eng::Log::CapturedContains(c.logLine)) << c.logLine;
    }
    EXPECT_GE(run.store().GetInt("TruckLevelNum"), c.level + 2) << "the next level is unlocked";
    // NEXT moves on to the next level; past the last one the loader keeps the last.
    EXPECT_EQ(run.store().GetInt("TruckLevelID"), std::min(c.level + 1, run.LevelCount() - 1));
    EXPECT_EQ(run.store().GetInt("TotalFailed"), 0);
    eng::Log::EndCapture();
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelWin,
                         ::testing::Values(LevelCase{0, "assets/scripts/level0.txt", "Star0", 3, nullptr},
                                           LevelCase{1, "assets/scripts/level1.txt", "Star1", 3, nullptr},
                                           LevelCase{2, "assets/scripts/level2.txt", "Star2", 3, nullptr},
                                           LevelCase{3, "assets/scripts/level3.txt", nullptr, 0, "Level Tamamlandı"},
                                           LevelCase{4, "assets/scripts/level4.txt", nullptr, 0, "Level Tamamlandı"},
                                           LevelCase{5, "assets/scripts/level5.txt", nullptr, 0, "Level Tamamlandı"},
                                           // both loads counted: the shared count reached 2
                                           LevelCase{6, "assets/scripts/level6.txt", nullptr, 0, "Kargo Bırakıldı2"},
                                           LevelCase{7, "assets/scripts/level7.txt", nullptr, 0, "Kargo Bırakıldı2"},
                                           // the hydraulic machines' levels: four and three loads counted
                                           LevelCase{8, "assets/scripts/dump-truck-tip.txt", nullptr, 0, "Kargo Bırakıldı4"},
                                           LevelCase{9, "assets/scripts/backhoe-front-loader.txt", nullptr, 0,
                                                     "Kargo Bırakıldı3"},
                                           // the excavator: the course, both rocks lifted, the rock towed in
                                           LevelCase{10, "assets/scripts/excavator-course.txt", "Star10", 3, nullptr},
                                           LevelCase{11, "assets/scripts/excavator-lift.txt", nullptr, 0, "Kargo Bırakıldı2"},
                                           LevelCase{12, "assets/scripts/excavator-truck.txt", nullptr, 0, "Level Tamamlandı"},
                                           // the city: towing through two signalled crossroads, the garage gate
                                           LevelCase{13, "assets/scripts/city-tow.txt", "Star13", 3, nullptr},
                                           LevelCase{14, "assets/scripts/city-garage.txt", "Star14", 3, nullptr},
                                           // two clods dug with the rear arm reach the zone in the truck's bed
                                           LevelCase{15, "assets/scripts/backhoe-dig-and-haul.txt", nullptr, 0,
                                                     "Kargo Bırakıldı2"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace levels

namespace levels {
namespace {

// The image effects the player switched on in the settings reach the camera of the level played.
struct EffectsCase {
    const char* name;
    int level;
    const char* camera;
};

class StoredEffects : public ::testing::TestWithParam<EffectsCase> {};

TEST_P(StoredEffects, ReachTheCameraOfTheLevelPlayed) {
    const EffectsCase c = GetParam();
    LevelRun run(std::string("effects_") + c.name);
    ASSERT_TRUE(run.Start("dozer", c.level)) << run.error;
    run.store().SetInt("Shaft", 3);
    run.store().SetInt("amplifyColor", 3);
    run.Simulate(0.2);
    eng::GameObject* camObj = run.rt().Find(c.camera);
    ASSERT_NE(camObj, nullptr) << c.camera;
    auto* cam = camObj->GetComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->sunShafts);
    EXPECT_TRUE(cam->bloom);
}

INSTANTIATE_TEST_SUITE_P(Campaign, StoredEffects,
                         ::testing::Values(EffectsCase{"Truck", 0, "Levels/Level0/Camera"},
                                           EffectsCase{"Crane", 5, "Levels/Level5/Camera"},
                                           EffectsCase{"City", 13, "Levels/Level13/Camera"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Campaign, OnlyThePlayedLevelIsBuilt) {
    LevelRun run("only-played");
    ASSERT_TRUE(run.Start("dozer", 3)) << run.error;
    eng::GameObject* played = run.rt().Find("Levels/Level3");
    ASSERT_NE(played, nullptr);
    EXPECT_GT(played->ChildCount(), 0) << "built with the scene, before its first frame";
    run.Simulate(0.1);
    EXPECT_TRUE(played->activeInHierarchy());
    for (int id = 0; id < run.LevelCount(); ++id) {
        if (id == 3) continue;
        eng::GameObject* other = run.rt().Find("Levels/Level" + std::to_string(id));
        ASSERT_NE(other, nullptr) << id;
        EXPECT_FALSE(other->activeSelf()) << id;
        EXPECT_EQ(other->ChildCount(), 0) << "level " << id << " waits in the file";
        EXPECT_TRUE(other->HasDeferredChildren()) << id;
    }
}

TEST(Campaign, ADamagedGameSceneIsRefusedAndTheMenuStaysUsable) {
    LevelRun run("damaged");
    eng::Log::BeginCapture();
    ASSERT_TRUE(run.Start("giris", -1)) << run.error;
    // The game scene's file is damaged on disk: it no longer parses.
    std::string broken = (std::filesystem::temp_directory_path() / ("dozer_broken_" + std::to_string(getpid()) + ".json")).string();
    {
        std::ofstream(broken) << R"({"objects": [{"name": "Levels", "children": [ )";
    }
    run.rt().RegisterScene("dozer", [broken](eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots,
                                             std::string& error) {
        auto r = eng::LoadSceneFile(broken);
        error = r.error;
        roots = std::move(r.roots);
        return r.ok();
    });
    run.Simulate(0.2);
    const std::string card = "MenuCanvas/LevelSelect/Grid/Level0";
    ASSERT_TRUE(run.ui().PressButtonByPath(card, true));
    ASSERT_TRUE(run.ui().PressButtonByPath(card, false));
    run.Simulate(3);
    EXPECT_EQ(run.rt().ActiveSceneName(), "giris") << "the menu stays";
    eng::GameObject* loading = run.rt().Find("LoadingCanvas/LoadingScreen");
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->activeSelf()) << "the loading screen does not hang over the menu";
    EXPECT_TRUE(eng::Log::CapturedContains("dozer_broken_")) << "the message names the file";
    EXPECT_TRUE(eng::Log::CapturedContains("not valid JSON"));
    // Still usable: another card can be picked, and EXIT still quits.
    ASSERT_TRUE(run.ui().PressButtonByPath("MenuCanvas/LevelSelect/Grid/Level1", true));
    ASSERT_TRUE(run.ui().PressButtonByPath("MenuCanvas/ExitButton", true));
    ASSERT_TRUE(run.ui().PressButtonByPath("MenuCanvas/ExitButton", false));
    run.Simulate(0.1);
    EXPECT_TRUE(run.rt().QuitRequested());
    eng::Log::EndCapture();
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace levels
