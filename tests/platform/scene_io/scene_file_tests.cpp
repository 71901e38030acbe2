/*
 * Feeds scene and prefab texts to the loader and checks both what a good one builds and how a bad
 * one is refused. The SceneFile fixture sets up a registry, an asset library and a temporary
 * assets folder; a test writes the prefabs it needs there first, then loads a scene text under the
 * name test.json. Accepted roots are moved into a Runtime before objects are looked up by path.
 * Two parameterised fixtures run tables of faulty inputs and require an empty result and a message
 * with the file and the place. The second table holds extreme inputs: huge numbers, deep nesting,
 * runaway prefabs and files that never end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"
#include "tests/support/quiet_log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The asset type of these tests. The loader matches an entry's "type" with kAssetType and a
// component's field refers to the asset by its name.
struct Paint {
    static constexpr const char* kAssetType = "Paint";
    Color color;
    void Bind(FieldVisitor& f) { ENG_FIELD(f, color); }
};

// A nested struct with a reference inside, so references have to be resolved below the component's
// own fields as well.
struct Wheel {
    float radius = 0.5f;
    Ref<Transform> mesh;
    void Bind(FieldVisitor& f) {
        ENG_FIELD(f, radius);
        ENG_FIELD(f, mesh);
    }
};

// Carries one field of nearly each kind a scene file can hold. The names in the files are the
// member names exactly as spelled, so renaming a member means changing the texts below.
class Mover : public Component {
    ENG_COMPONENT(Mover)
public:
    // Ten is what a Mover keeps when a file does not mention the field; the object Other is
    // checked for it.
    float speedRot = 10;
    int count = 0;
    bool revers_Bool = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    Key modifier = Key::None;
    // Written in a file as an object path. For a reference to a component, such as partner, the
    // path names the object and the type picks the component on it.
    Ref<GameObject> target;
    Ref<Mover> partner;
    std::vector<Ref<Transform>> lamps;
    std::vector<float> steps;
    Wheel wheel;
    AssetRef<Paint> paint;
    void Bind(FieldVisitor& f) override {
        // The third argument gives the unit and is not part of the value in the file, which stays
        // a plain number.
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

// Each test gets its own folder, registry and library. ctx holds pointers to the fixture's
// members, so they have to live as long as ctx is in use.
class SceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Register<Mover>();
        assets.RegisterMaker<Paint>();
        dir = fs::temp_directory_path() / ("scene_io_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "prefabs");
        // Opening a FIFO for reading waits until somebody writes to it, so a loader that opened
        // this one without looking at its kind first would hang.
        mkfifo((dir / "fifo.json").c_str(), 0600);
        // A link to a device that delivers zeros without end: reading it to the end would never
        // finish.
        fs::create_symlink("/dev/zero", dir / "zero.json");
        assets.SetRoot(dir.string());
        ctx.registry = &registry;
        ctx.assets = &assets;
    }
    // remove_all deletes the link itself and does not follow it to the device.
    void TearDown() override { fs::remove_all(dir); }
    // The folder part of rel has to exist already, since a file stream creates no folders. The
    // temporary stream closes at once, so the text can be read by the next statement.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    SceneLoadResult Load(const std::string& text) { return LoadSceneText(text, "test.json", ctx); }

    ComponentRegistry registry;
    AssetLibrary assets;
    SceneFileContext ctx;
    fs::path dir;
};

TEST_F(SceneFile, ObjectsComponentsAndFieldsByName) {
    // Truck refers to Other, which comes later in the file, and to its own children, which are
    // listed after its components. References can therefore be resolved only once all objects
    // exist.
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
    // A turn of 90 degrees about y brings forward from +z to +x. The comparison allows a small
    // error for the trigonometry.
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
    // The file says "Other", an object, and the reference ends at that object's Mover.
    EXPECT_EQ(m->partner.TryGet(), rt.Find("Other")->GetComponent<Mover>());
    ASSERT_EQ(m->lamps.size(), 2u);
    // A path to an object in a list of Transform references gives the object's transform.
    EXPECT_EQ(m->lamps[1].TryGet(), &truck->transform());
    EXPECT_EQ(m->steps, (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(m->wheel.radius, 0.6f);
    EXPECT_EQ(m->wheel.mesh.TryGet(), &rt.Find("Truck/Wheels")->transform());
    ASSERT_TRUE(m->paint);
    // The asset lists three numbers, so alpha falls back to 1.
    EXPECT_EQ(m->paint->color, Color(1, 0, 0, 1));
    EXPECT_EQ(rt.Find("Other")->GetComponent<Mover>()->speedRot, 10.0f) << "unset fields keep their defaults";
}

TEST_F(SceneFile, PrefabPlacedWithPoseAndOverrides) {
    // Inside a prefab, paths start at the prefab's root: "Cab" has no "Truck/" in front, and it
    // has to work whatever the instance is called and wherever it is placed.
    Write("prefabs/truck.json", R"({"object": {"name": "Truck", "components": [{"type": "Mover",
        "fields": {"speedRot": 4, "target": "Cab"}}], "children": [{"name": "Cab", "components": [{"type": "Mover"}]}]}})");
    // Places the prefab twice: once under Site with a new name, pose and overrides, once bare.
    // Paths that overrides use to choose an object are relative to the instance, but the value
    // "Site/Truck2" is a path in the scene, because the scene file wrote it.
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
    // The prefab's own value survives, as no override touches the root's Mover.
    EXPECT_EQ(root->speedRot, 4.0f);
    EXPECT_EQ(root->target.TryGet(), rt.Find("Site/Truck2/Cab")) << "prefab paths are relative to its root";
    auto* cab = rt.Find("Site/Truck2/Cab")->GetComponent<Mover>();
    EXPECT_EQ(cab->count, 7);
    EXPECT_EQ(cab->gameObject().tag, "Player");
    EXPECT_EQ(cab->gameObject().layer(), 8);
    // The second instance comes from the same prefab file, so overrides applied to shared prefab
    // data instead of to the one instance would show here.
    EXPECT_EQ(rt.Find("Truck/Cab")->tag, "Untagged") << "other instances keep the prefab's tag";
    EXPECT_EQ(cab->partner.TryGet(), root);
    // Placed without a name, the instance keeps the one its prefab gives the root.
    GameObject* plain = rt.Find("Truck");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<Mover>()->target.TryGet(), rt.Find("Truck/Cab"));
}

// The description goes into failure messages and not into the test's name, so it may contain
// spaces.
struct BadCase {
    const char* what;
    const char* text;
    const char* expect;  // part of the message
};

class SceneFileErrors : public SceneFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, RefusedWithFilePlaceAndReason) {
    // self.json places itself as its own child. Loading it can end only at the nesting limit,
    // which its case expects in the message.
    Write("prefabs/self.json", R"({"object": {"name": "Loop", "children": [{"prefab": "prefabs/self.json"}]}})");
    Write("prefabs/plain.json", R"({"object": {"name": "Plain"}})");
    auto c = GetParam();
    auto r = Load(c.text);
    EXPECT_FALSE(r.ok()) << c.what;
    // Objects that were built before the fault was found must not be handed out.
    EXPECT_TRUE(r.roots.empty()) << "nothing half-loaded stays behind";
    // The scene's name has to be in the message even when the fault lies in a prefab, so that the
    // reader knows which scene led there.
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
                "objects[0].components[0] (Mover).fields.target: no object 'A/Missing'"},
        BadCase{"path to an object without the component",
                R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"partner": "B"}}]}, {"name": "B"}]})",
                "object 'B' has no Mover"},
        BadCase{"dangling path in a list", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"lamps": ["A", "X"]}}]}]})",
                "no object 'X'"},
        BadCase{"unknown asset", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"paint": "Blue"}}]}]})",
                "Paint 'Blue' not found"},
        BadCase{"missing prefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", "cannot be read"},
        BadCase{"prefab that contains itself", R"({"objects": [{"prefab": "prefabs/self.json"}]})", "self.json: object.children[0]: objects nest deeper than 32"},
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
    // Valid JSON with an unknown component, so the fault shows up when the scene is built.
    Write("scenes/dozer.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    Runtime rt;
    test_support::QuietLog quiet;
    // Both files are counted, the faulty one too: registering does not report what is wrong inside
    // a scene.
    EXPECT_EQ(RegisterSceneFiles(rt, (dir / "scenes").string(), ctx), 2);
    ASSERT_TRUE(rt.LoadSceneNow("giris"));
    std::string err;
    // The new scene has to be built completely before the old one is given up. Otherwise Menu
    // would be gone when the fault in dozer is found.
    EXPECT_FALSE(rt.LoadSceneNow("dozer", &err));
    EXPECT_NE(err.find("dozer.json"), std::string::npos) << err;
    EXPECT_EQ(rt.ActiveSceneName(), "giris");
    EXPECT_NE(rt.Find("Menu"), nullptr);
}

TEST_F(SceneFile, InstantiatedPrefabRunsItsCreationStep) {
    // The path "." means the prefab's own root, so the crate's target is the crate itself.
    Write("prefabs/crate.json", R"({"object": {"name": "Crate", "components": [{"type": "Mover", "fields": {"target": "."}}]}})");
    Runtime rt;
    auto& site = rt.CreateObject("Site");
    std::string err;
    GameObject* c = InstantiatePrefab(rt, "prefabs/crate.json", &site, {0, 3, 0}, QuatIdentity(), err, ctx);
    ASSERT_NE(c, nullptr) << err;
    // The instance hangs below the parent that was passed in and keeps the prefab's root name.
    EXPECT_EQ(c->Path(), "Site/Crate");
    EXPECT_EQ(c->GetComponent<Mover>()->target.TryGet(), c);
    EXPECT_EQ(c->transform().position(), Vec3(0, 3, 0));
    // Failure is a null result with the reason in err. A null parent is passed here, but the
    // missing file is what the message names.
    EXPECT_EQ(InstantiatePrefab(rt, "prefabs/none.json", nullptr, {}, QuatIdentity(), err, ctx), nullptr);
    EXPECT_NE(err.find("cannot be read"), std::string::npos);
}

}  // namespace

// Files that once ended the process, ran out of memory or blocked: each is refused with a short
// message naming the file and place.
class Rigidbody : public Component {
    // Has no fields; it is placed just to be counted against the limit on rigid bodies.
    ENG_COMPONENT(Rigidbody)
public:
    void Bind(FieldVisitor&) override {}
};

// Used for deep nesting. In the list case {"objects": and its space take 12 characters, so column
// 112 is the 100th bracket; together with the outer object that makes 101 levels, one more than
// the limit of 100.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

/// Prefab `name` whose root has eight children, each a placed `child` prefab (or a plain object).
std::string EightOf(const std::string& child, bool bodies) {
    std::string kids;
    // The children are called C0 to C7. With an empty child they are plain objects, which get a
    // Rigidbody when bodies is true; otherwise each is a placed prefab and bodies has no effect.
    for (int i = 0; i < 8; ++i) {
        if (i) kids += ",";
        kids += child.empty() ? R"({"name": "C)" + std::to_string(i) + "\"" +
                                    (bodies ? R"(, "components": [{"type": "Rigidbody"}])" : "") + "}"
                              : R"({"prefab": ")" + child + R"(", "name": "C)" + std::to_string(i) + "\"}";
    }
    return R"({"object": {"name": "Box", "children": [)" + kids + "]}}";
}

// make writes the files its case needs through the callback and returns the scene text. Being a
// function, it builds the large texts when the test runs and not when the table is set up. The
// name ends up in the test's name, so it has to stay free of spaces.
struct HostileCase {
    const char* name;
    std::function<std::string(const std::function<void(const std::string&, const std::string&)>& write)> make;
    const char* expect;
};

// GoogleTest finds this by argument type and prints the name. Without it the parameter would be
// shown as a dump of the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class SceneFileHostile : public SceneFile, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        // The base has to run first, as it makes the folder and the context; the extra component
        // is then added to the same registry.
        SceneFile::SetUp();
        registry.Register<Rigidbody>();
    }
};

TEST_P(SceneFileHostile, RefusedWithAShortMessage) {
    const HostileCase& c = GetParam();
    // The cases are created before any fixture exists, so they cannot call Write themselves and
    // are handed it here, bound to this test's folder.
    std::string scene = c.make([this](const std::string& rel, const std::string& text) { Write(rel, text); });
    auto r = Load(scene);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.roots.empty());
    EXPECT_NE(r.error.find("test.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    // Some inputs hold a value or key of 10 MiB, and a message that quoted it whole would be as
    // long. The failure output is cut for the same reason.
    EXPECT_LT(r.error.size(), 1200u) << r.error.substr(0, 1200);
}

// Numbers come first, each too big for the next narrower type: 1e400 exceeds a double and is
// refused as JSON. Next are values of the wrong kind, then nesting and expansion, then paths and
// special files, and last very long texts and the place of a reference fault. Where a value is
// quoted it must appear as written: 3000000000, not the negative number it would become in a
// 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneFileHostile,
    ::testing::Values(
        HostileCase{"NumberBeyondDouble",
                    [](auto&&) { return std::string(R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"); },
                    "not valid JSON"},
        HostileCase{"FloatBeyondFloat",
                    [](auto&&) {
                        // 1e39 fits a double but is above the largest float, about 3.4e38, so
                        // without a range check it could not be stored as a finite value.
                        return std::string(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"speedRot": 1e39}}]}]})");
                    },
                    "fields.speedRot: expected a number, got 1e+39"},
        HostileCase{"WholeNumberBeyondInt",
                    [](auto&&) {
                        // Mathematically a whole number, yet far beyond an int, so asking whether
                        // it has a fraction is not enough.
                        return std::string(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"count": 1e300}}]}]})");
                    },
                    "fields.count: expected a whole number"},
        HostileCase{"LayerBeyond32Bits",
                    [](auto&&) { return std::string(R"({"objects": [{"name": "A", "layer": 4294967296}]})"); },
                    "layer: expected a whole number"},
        HostileCase{"LayerAboveIntShownAsWritten",
                    [](auto&&) { return std::string(R"({"objects": [{"name": "A", "layer": 3000000000}]})"); },
                    "got 3000000000"},
        HostileCase{"OverrideLayerAboveInt",
                    [](auto&& write) {
                        write("prefabs/plain.json", R"({"object": {"name": "Plain"}})");
                        // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would be 0, a
                        // valid layer, so the range has to be checked before the value is
                        // narrowed.
                        return std::string(R"({"objects": [{"prefab": "prefabs/plain.json", "overrides": [{"layer": 4294967296}]}]})");
                    },
                    "overrides[0].layer: expected a layer 0..31, got 4294967296"},
        HostileCase{"PrefabRootNameNotAString",
                    [](auto&& write) {
                        // The fault is in the prefab, so the message names n.json and gives the
                        // place within it.
                        write("prefabs/n.json", R"({"object": {"name": 5}})");
                        return std::string(R"({"objects": [{"prefab": "prefabs/n.json"}]})");
                    },
                    "n.json: object.name: expected an object name, got 5"},
        HostileCase{"InstanceNameNotAString",
                    [](auto&& write) {
                        write("prefabs/plain.json", R"({"object": {"name": "Plain"}})");
                        // Here the prefab is sound and the scene's own entry is wrong, so the
                        // place is given in the scene: objects[0].name.
                        return std::string(R"({"objects": [{"prefab": "prefabs/plain.json", "name": ["x"]}]})");
                    },
                    "objects[0].name: expected an object name"},
        HostileCase{"OverridePathNotAString",
                    [](auto&& write) {
                        write("prefabs/plain.json", R"({"object": {"name": "Plain"}})");
                        // The "active" change is valid; the path that should choose its object is
                        // not text, so the override is refused before it is applied.
                        return std::string(R"({"objects": [{"prefab": "prefabs/plain.json", "overrides": [{"path": 3, "active": false}]}]})");
                    },
                    "overrides[0].path: expected a path inside the prefab, got 3"},
        HostileCase{"OverrideComponentNotAString",
                    [](auto&& write) {
                        write("prefabs/plain.json", R"({"object": {"name": "Plain"}})");
                        return std::string(R"({"objects": [{"prefab": "prefabs/plain.json", "overrides": [{"component": {}}]}]})");
                    },
                    "overrides[0].component: expected a component type"},
        HostileCase{"ComponentFieldsAnArray",
                    [](auto&&) { return std::string(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": []}]}]})"); },
                    "(Mover).fields: expected an object of fields"},
        HostileCase{"OverrideFieldsAnArray",
                    [](auto&& write) {
                        write("prefabs/m.json", R"({"object": {"name": "M", "components": [{"type": "Mover"}]}})");
                        // m.json does have a Mover, so the component is found and the list in
                        // place of an object is the one fault.
                        return std::string(R"({"objects": [{"prefab": "prefabs/m.json", "overrides": [{"component": "Mover", "fields": [1]}]}]})");
                    },
                    "overrides[0].fields: expected an object of fields"},
        HostileCase{"AssetFieldsAnArray",
                    [](auto&&) { return std::string(R"({"assets": [{"name": "R", "type": "Paint", "fields": [1]}], "objects": []})"); },
                    "assets[0].fields: expected an object of fields"},
        HostileCase{"ListsNestedTenThousandDeep",
                    [](auto&&) { return R"({"objects": )" + Repeat("[", 10000) + Repeat("]", 10000) + "}"; },
                    "line 1, column 112: lists and objects nest deeper than 100"},
        HostileCase{"ChildrenNestedTooDeep",
                    [](auto&&) {
                        // The text is 82 levels deep as JSON: the outer object and list, then two
                        // levels for each of the 40 children. That stays below the parser's limit
                        // of 100, so it is the limit of 32 on objects that must stop it.
                        std::string s = R"({"objects": [)";
                        for (int i = 0; i < 40; ++i) s += R"({"name": "N", "children": [)";
                        return s + Repeat("]}", 40) + "]}";
                    },
                    "objects nest deeper than 32"},
        HostileCase{"SixPrefabsOfEightExpandTooFar",
                    [](auto&& write) {
                        // p1 holds eight bodies and each further prefab places the one before it
                        // eight times, so p6 would come to 8 to the power of 6, or 262144 bodies,
                        // from six tiny files. It is just 7 objects deep, so the nesting limit
                        // does not help.
                        write("prefabs/p1.json", EightOf("", true));
                        for (int i = 2; i <= 6; ++i)
                            write("prefabs/p" + std::to_string(i) + ".json",
                                  EightOf("prefabs/p" + std::to_string(i - 1) + ".json", false));
                        return std::string(R"({"objects": [{"prefab": "prefabs/p6.json"}]})");
                    },
                    "the scene expands to more than 2000 rigid bodies"},
        HostileCase{"PlainObjectsExpandTooFar",
                    [](auto&& write) {
                        // The same tower without bodies, so the limit on objects has to stop it.
                        // Complete, it would have 1 + 8 + 64 and so on up to 262144, in all 299593
                        // objects.
                        write("prefabs/p1.json", EightOf("", false));
                        for (int i = 2; i <= 6; ++i)
                            write("prefabs/p" + std::to_string(i) + ".json",
                                  EightOf("prefabs/p" + std::to_string(i - 1) + ".json", false));
                        return std::string(R"({"objects": [{"prefab": "prefabs/p6.json"}]})");
                    },
                    "the scene expands to more than 20000 objects"},
        HostileCase{"PrefabThatIsAFolder",
                    [](auto&&) { return std::string(R"({"objects": [{"prefab": "prefabs"}]})"); },
                    "prefabs: is a folder, not a file"},
        HostileCase{"PrefabThatIsADevice",
                    [](auto&&) {
                        // The name looks like a file in the assets folder, but it is the link made
                        // in SetUp. The kind of file must be judged after following the link.
                        return std::string(R"({"objects": [{"prefab": "zero.json"}]})");
                    },
                    "zero.json: is not a regular file"},
        HostileCase{"PrefabThatIsAFifo",
                    [](auto&&) { return std::string(R"({"objects": [{"prefab": "fifo.json"}]})"); },
                    "fifo.json: is not a regular file"},
        HostileCase{"PrefabLargerThanItsCap",
                    [](auto&& write) {
                        // 4u << 20 is exactly 4 MiB of spaces, and the object in front takes the
                        // file over the limit. Spaces after the value are legal JSON, so the size
                        // is the only reason to refuse it.
                        write("prefabs/big.json", R"({"object": {"name": "Big"}})" + std::string(4u << 20, ' '));
                        return std::string(R"({"objects": [{"prefab": "prefabs/big.json"}]})");
                    },
                    "big.json: is larger than 4 MiB"},
        HostileCase{"PrefabOutsideTheAssets",
                    [](auto&&) { return std::string(R"({"objects": [{"prefab": "prefabs/../../plain.json"}]})"); },
                    "may not leave the assets folder"},
        HostileCase{"PrefabByAbsolutePath",
                    [](auto&&) { return std::string(R"({"objects": [{"prefab": "/etc/passwd"}]})"); },
                    "not an absolute path"},
        HostileCase{"AssetOutsideTheAssets",
                    [](auto&&) {
                        // Asset names are held to the same boundary as prefab paths, although they
                        // reach the loader through a component's field.
                        return std::string(R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"paint": "../paint"}}]}]})");
                    },
                    "fields.paint: Paint '../paint' not found (an asset name may not leave the assets folder"},
        HostileCase{"TenMegabyteStringQuotedShort",
                    [](auto&&) {
                        // The long text stands where count expects a whole number, so a message
                        // that showed what it got would quote all of it.
                        return R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"count": ")" +
                               std::string(10u << 20, 'x') + "\"}}]}]}";
                    },
                    "expected a whole number"},
        HostileCase{"TenMegabyteKeyQuotedShort",
                    [](auto&&) { return R"({"objects": [{"name": "A", ")" + std::string(10u << 20, 'k') + R"(": 1}]})"; },
                    "unknown object key 'kkkk"},
        HostileCase{"ReferenceErrorInsideAPrefabNamesThePrefab",
                    [](auto&& write) {
                        // Two levels of prefabs. Paths in bad-ref.json start at its root R, so
                        // "Nope" becomes 'Outer/R/Nope' in the scene, while the place in the
                        // message is counted inside bad-ref.json.
                        write("prefabs/outer.json", R"({"object": {"name": "Outer", "children": [{"prefab": "prefabs/bad-ref.json"}]}})");
                        // "Kid" can be found and "Nope" cannot, so the message has to point at
                        // lamps[1] and not at the list as a whole.
                        write("prefabs/bad-ref.json", R"({"object": {"name": "R", "children": [{"name": "Kid",
                              "components": [{"type": "Mover", "fields": {"lamps": ["Kid", "Nope"]}}]}]}})");
                        return std::string(R"({"objects": [{"name": "Site"}, {"prefab": "prefabs/outer.json"}]})");
                    },
                    "bad-ref.json: object.children[0].components[0] (Mover).fields.lamps[1]: no object 'Outer/R/Nope'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFile, ReferenceErrorInsideAPrefabAlsoNamesWhereItWasPlaced) {
    Write("prefabs/bad-ref.json", R"({"object": {"name": "R", "components": [{"type": "Mover", "fields": {"target": "Nope"}}]}})");
    auto r = Load(R"({"objects": [{"name": "Site"}, {"prefab": "prefabs/bad-ref.json"}]})");
    ASSERT_FALSE(r.ok());
    // rfind with start position 0 can match at the very beginning alone, so this requires the
    // message to start with the scene and the entry that placed the prefab.
    EXPECT_EQ(r.error.rfind("test.json: objects[1]: in prefab ", 0), 0u) << r.error;
    // Then come the prefab file and the place within it. Site is objects[0], so the index 1 above
    // belongs to the instance.
    EXPECT_NE(r.error.find("prefabs/bad-ref.json: object.components[0] (Mover).fields.target: no object 'R/Nope'"),
              std::string::npos)
        << r.error;
}
