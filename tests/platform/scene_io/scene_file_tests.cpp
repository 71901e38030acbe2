#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Paint {
    static constexpr const char* kAssetType = "Paint";
    Color color;
    void Bind(FieldVisitor& f) { ENG_FIELD(f, color); }
};

struct Wheel {
    float radius = 0.5f;
    Ref<Transform> mesh;
    void Bind(FieldVisitor& f) {
        ENG_FIELD(f, radius);
        ENG_FIELD(f, mesh);
    }
};

class Mover : public Component {
    ENG_COMPONENT(Mover)
public:
    float speedRot = 10;
    int count = 0;
    bool revers_Bool = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    Key modifier = Key::None;
    Ref<GameObject> target;
    Ref<Mover> partner;
    std::vector<Ref<Transform>> lamps;
    std::vector<float> steps;
    Wheel wheel;
    AssetRef<Paint> paint;
    void Bind(FieldVisitor& f) override {
        ENG_FIELD(f, speedRot, "deg/s");
        ENG_FIELD(f, count);
        ENG_FIELD(f, revers_Bool);
        ENG_FIELD(f, label);
        ENG_FIELD(f, offset);
        ENG_FIELD(f, tint);
        ENG_FIELD(f, modifier);
        ENG_FIELD(f, target);
        ENG_FIELD(f, partner);
        ENG_FIELD(f, lamps);
        ENG_FIELD(f, steps);
        ENG_FIELD(f, wheel);
        ENG_FIELD(f, paint);
    }
};

class SceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Register<Mover>();
        assets.RegisterMaker<Paint>();
        dir = fs::temp_directory_path() / ("scene_io_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "prefabs");
        assets.SetRoot(dir.string());
        ctx.registry = &registry;
        ctx.assets = &assets;
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    SceneLoadResult Load(const std::string& text) { return LoadSceneText(text, "test.json", ctx); }

    ComponentRegistry registry;
    AssetLibrary assets;
    SceneFileContext ctx;
    fs::path dir;
};

TEST_F(SceneFile, ObjectsComponentsAndFieldsByName) {
    auto r = Load(R"({
      "assets": [{"name": "Red", "type": "Paint", "fields": {"color": [1, 0, 0]}}],
      "objects": [
        {"name": "Truck", "tag": "Player", "layer": 11, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Mover", "enabled": false, "fields": {
            "speedRot": 2.5, "count": 3, "revers_Bool": true, "label": "Kargo Bırakıldı",
            "offset": [0, 1, 0], "tint": [0.5, 0.5, 0.5, 0.25], "modifier": "LeftShift",
            "target": "Truck/Wheels/FL", "partner": "Other", "lamps": ["Truck/Wheels/FL", "Truck"],
            "steps": [0.1, 0.2], "wheel": {"radius": 0.6, "mesh": "Truck/Wheels"}, "paint": "Red"}}],
         "children": [{"name": "Wheels", "active": false, "children": [{"name": "FL"}]}]},
        {"name": "Other", "components": [{"type": "Mover"}]}
      ]})");
    ASSERT_TRUE(r.ok()) << r.error;
    Runtime rt;
    rt.AddRoots(std::move(r.roots));
    GameObject* truck = rt.Find("Truck");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->tag, "Player");
    EXPECT_EQ(truck->layer(), 11);
    EXPECT_EQ(truck->transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(truck->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_FALSE(rt.Find("Truck/Wheels")->activeSelf());
    auto* m = truck->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->speedRot, 2.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_TRUE(m->revers_Bool);
    EXPECT_EQ(m->label, "Kargo Bırakıldı");
    EXPECT_EQ(m->tint, Color(0.5f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(m->modifier, Key::LeftShift);
    EXPECT_EQ(m->target.TryGet(), rt.Find("Truck/Wheels/FL"));
    EXPECT_EQ(m->partner.TryGet(), rt.Find("Other")->GetComponent<Mover>());
    ASSERT_EQ(m->lamps.size(), 2u);
    EXPECT_EQ(m->lamps[1].TryGet(), &truck->transform());
    EXPECT_EQ(m->steps, (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(m->wheel.radius, 0.6f);
    EXPECT_EQ(m->wheel.mesh.TryGet(), &rt.Find("Truck/Wheels")->transform());
    ASSERT_TRUE(m->paint);
    EXPECT_EQ(m->paint->color, Color(1, 0, 0, 1));
    EXPECT_EQ(rt.Find("Other")->GetComponent<Mover>()->speedRot, 10.0f) << "unset fields keep their defaults";
}

TEST_F(SceneFile, PrefabPlacedWithPoseAndOverrides) {
    Write("prefabs/truck.json", R"({"object": {"name": "Truck", "components": [{"type": "Mover",
        "fields": {"speedRot": 4, "target": "Cab"}}], "children": [{"name": "Cab", "components": [{"type": "Mover"}]}]}})");
    auto r = Load(R"({"objects": [
        {"name": "Site", "children": [
          {"prefab": "prefabs/truck.json", "name": "Truck2", "position": [5, 0, 0],
           "overrides": [{"path": "Cab", "component": "Mover", "fields": {"count": 7, "partner": "Site/Truck2"}},
                         {"path": "Cab", "tag": "Player", "layer": 8}]}]},
        {"prefab": "prefabs/truck.json"}]})");
    ASSERT_TRUE(r.ok()) << r.error;
    Runtime rt;
    rt.AddRoots(std::move(r.roots));
    GameObject* t2 = rt.Find("Site/Truck2");
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->transform().position(), Vec3(5, 0, 0));
    auto* root = t2->GetComponent<Mover>();
    EXPECT_EQ(root->speedRot, 4.0f);
    EXPECT_EQ(root->target.TryGet(), rt.Find("Site/Truck2/Cab")) << "prefab paths are relative to its root";
    auto* cab = rt.Find("Site/Truck2/Cab")->GetComponent<Mover>();
    EXPECT_EQ(cab->count, 7);
    EXPECT_EQ(cab->gameObject().tag, "Player");
    EXPECT_EQ(cab->gameObject().layer(), 8);
    EXPECT_EQ(rt.Find("Truck/Cab")->tag, "Untagged") << "other instances keep the prefab's tag";
    EXPECT_EQ(cab->partner.TryGet(), root);
    GameObject* plain = rt.Find("Truck");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Mover>()->target.TryGet(), rt.Find("Truck/Cab"));
}

struct BadCase {
    const char* what;
    const char* text;
    const char* expect;  // part of the message
};

class SceneFileErrors : public SceneFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, RefusedWithFilePlaceAndReason) {
    Write("prefabs/self.json", R"({"object": {"name": "Loop", "children": [{"prefab": "prefabs/self.json"}]}})");
    Write("prefabs/plain.json", R"({"object": {"name": "Plain"}})");
    auto c = GetParam();
    auto r = Load(c.text);
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_TRUE(r.roots.empty()) << "nothing half-loaded stays behind";
    EXPECT_NE(r.error.find("test.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.what << ": " << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneFileErrors,
    ::testing::Values(
        BadCase{"does not parse", "{\"objects\": [\n {\"name\": \"A\",,}]}", "line 2"},
        BadCase{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "objects[0].components[0].type: unknown component 'Nope'"},
        BadCase{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"sped": 1}}]}]})",
                "unknown field of Mover 'sped'"},
        BadCase{"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speedRot": "fast"}}]}]})",
                "fields.speedRot: expected a number"},
        BadCase{"wrong vector size", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"offset": [1, 2]}}]}]})",
                "fields.offset: expected a list of 3 numbers"},
        BadCase{"unknown key name", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"modifier": "Shift"}}]}]})",
                "unknown key \"Shift\""},
        BadCase{"dangling path", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"target": "A/Missing"}}]}]})",
                "field 'target': no object 'A/Missing'"},
        BadCase{"path to an object without the component",
                R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"partner": "B"}}]}, {"name": "B"}]})",
                "object 'B' has no Mover"},
        BadCase{"dangling path in a list", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"lamps": ["A", "X"]}}]}]})",
                "no object 'X'"},
        BadCase{"unknown asset", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"paint": "Blue"}}]}]})",
                "Paint 'Blue' not found"},
        BadCase{"missing prefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", "cannot be read"},
        BadCase{"prefab that contains itself", R"({"objects": [{"prefab": "prefabs/self.json"}]})", "self.json: object.children[0]: objects nest too deep"},
        BadCase{"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "outside 0..31"},
        BadCase{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown object key 'colour'"},
        BadCase{"override with a bad layer",
                R"({"objects": [{"prefab": "prefabs/plain.json", "overrides": [{"path": ".", "layer": 40}]}]})",
                "expected a layer 0..31"},
        BadCase{"override fields without their component",
                R"({"objects": [{"prefab": "prefabs/plain.json", "overrides": [{"path": ".", "fields": {"count": 1}}]}]})",
                "need the \"component\" they belong to"},
        BadCase{"override of a missing child",
                R"({"objects": [{"name": "A", "overrides": []}]})", "overrides belong to prefab instances"}));

TEST_F(SceneFile, SceneFilesRegisterByNameAndARefusedOneKeepsTheCurrentScene) {
    fs::create_directories(dir / "scenes");
    Write("scenes/giris.json", R"({"objects": [{"name": "Menu"}]})");
    Write("scenes/dozer.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    Runtime rt;
    Log::BeginCapture();
    Log::SetStderr(false);
    EXPECT_EQ(RegisterSceneFiles(rt, (dir / "scenes").string(), ctx), 2);
    ASSERT_TRUE(rt.LoadSceneNow("giris"));
    std::string err;
    EXPECT_FALSE(rt.LoadSceneNow("dozer", &err));
    EXPECT_NE(err.find("dozer.json"), std::string::npos) << err;
    EXPECT_EQ(rt.ActiveSceneName(), "giris");
    EXPECT_NE(rt.Find("Menu"), nullptr);
    Log::EndCapture();
    Log::SetStderr(true);
}

TEST_F(SceneFile, InstantiatedPrefabRunsItsCreationStep) {
    Write("prefabs/crate.json", R"({"object": {"name": "Crate", "components": [{"type": "Mover", "fields": {"target": "."}}]}})");
    Runtime rt;
    auto& site = rt.CreateObject("Site");
    std::string err;
    GameObject* c = InstantiatePrefab(rt, "prefabs/crate.json", &site, {0, 3, 0}, QuatIdentity(), err, ctx);
    ASSERT_NE(c, nullptr) << err;
    EXPECT_EQ(c->Path(), "Site/Crate");
    EXPECT_EQ(c->GetComponent<Mover>()->target.TryGet(), c);
    EXPECT_EQ(c->transform().position(), Vec3(0, 3, 0));
    EXPECT_EQ(InstantiatePrefab(rt, "prefabs/none.json", nullptr, {}, QuatIdentity(), err, ctx), nullptr);
    EXPECT_NE(err.find("cannot be read"), std::string::npos);
}

}  // namespace
