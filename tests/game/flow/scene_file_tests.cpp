// The game-flow components as a level designer writes them in a scene file: every field and
// reference by its own name.

#include "game/flow/cargo_zones.h"
#include "game/flow/level_loader.h"
#include "game/flow/level_select.h"
#include "game/flow/parking_triggers.h"
#include "game/flow/register.h"
#include "platform/audio/register.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/scene_io/scene_file.h"
#include "platform/services/register.h"
#include "platform/services/scene_loader.h"
#include "platform/ui/register.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

constexpr const char* kScene = R"({
  "objects": [
    {"name": "Levels", "children": [{"name": "L0"}, {"name": "L1"}, {"name": "L2"}]},
    {"name": "Loader", "components": [{"type": "LevelLoader", "fields": {"Levels": ["Levels/L0", "Levels/L1", "Levels/L2"]}}]},
    {"name": "Zone", "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 1, 4]}},
      {"type": "kargo", "fields": {"kargosayisi": 2, "finish": "Finish", "oks": "Zone/Arrow"}}],
     "children": [{"name": "Arrow"}]},
    {"name": "Finish", "active": false},
    {"name": "Manager", "tag": "Manager", "components": [{"type": "ParkingManager", "fields": {"timeLimit": true, "minutes": 2, "CollisionScore0": 5}}]},
    {"name": "Back", "components": [{"type": "TriggerFrontBack", "fields": {"manager": "Manager", "triggerType": 1}}]},
    {"name": "Menu", "components": [
      {"type": "LevelSelect", "fields": {"Locks": ["Menu/Lock0"], "bestTime": ["Menu/Best0"], "star1Level": [], "star2Level": [], "star3Level": []}},
      {"type": "SceneLoader", "fields": {"scenes": [{"name": "dozer", "displayName": "Şantiye", "simulateLoading": true, "simulatedLoadingTime": 1.5}]}}],
     "children": [{"name": "Lock0"}, {"name": "Best0", "components": [{"type": "Text"}]}]}
  ]
})";

TEST_F(FlowTest, ComponentsLoadFromASceneFileByTheirOwnNames) {
    eng::ComponentRegistry registry;
    eng::RegisterPhysicsComponents(registry);
    eng::RegisterRenderComponents(registry);
    eng::RegisterUiComponents(registry);
    eng::RegisterAudioComponents(registry);
    eng::RegisterServiceComponents(registry);
    flow::RegisterFlowComponents(registry);
    eng::SceneFileContext ctx;
    ctx.registry = &registry;
    auto result = eng::LoadSceneText(kScene, "level.json", ctx);
    ASSERT_TRUE(result.ok()) << result.error;
    rt.AddRoots(std::move(result.roots));
    store.SetInt("TruckLevelID", 1);
    rt.Frame(0.02);

    auto* loader = rt.Find("Loader")->GetComponent<flow::LevelLoader>();
    EXPECT_EQ(loader->activeLevel(), 1);
    EXPECT_FALSE(rt.Find("Levels/L0")->activeSelf());
    auto* zone = rt.Find("Zone")->GetComponent<flow::kargo>();
    EXPECT_EQ(zone->kargosayisi, 2);
    EXPECT_EQ(zone->oks.TryGet(), rt.Find("Zone/Arrow"));
    auto* manager = rt.Find("Manager")->GetComponent<flow::ParkingManager>();
    EXPECT_TRUE(manager->timeLimit);
    EXPECT_EQ(manager->CollisionScore0, 5);
    EXPECT_EQ(rt.Find("Back")->GetComponent<flow::TriggerFrontBack>()->triggerType, flow::TriggerType::Back);
    auto* select = rt.Find("Menu")->GetComponent<flow::LevelSelect>();
    EXPECT_EQ(select->bestTime[0]->text, "00:00");
    auto* sceneLoader = rt.Find("Menu")->GetComponent<eng::SceneLoader>();
    ASSERT_NE(sceneLoader->FindEntry("dozer"), nullptr);
    EXPECT_FLOAT_EQ(sceneLoader->FindEntry("dozer")->simulatedLoadingTime, 1.5f);
    EXPECT_TRUE(eng::FindOperation(*sceneLoader, "aclan")) << "the game's operation on the loader";
}

TEST_F(FlowTest, AMisspelledFieldIsRefusedWithItsPlace) {
    eng::ComponentRegistry registry;
    flow::RegisterFlowComponents(registry);
    eng::SceneFileContext ctx;
    ctx.registry = &registry;
    auto result = eng::LoadSceneText(
        R"({"objects": [{"name": "Zone", "components": [{"type": "kargosistem1", "fields": {"kargoSayisi": 2}}]}]})",
        "level.json", ctx);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("kargoSayisi"), std::string::npos) << result.error;
}

}  // namespace
