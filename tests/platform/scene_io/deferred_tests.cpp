// Deferred objects of a scene file: children built the first time the object is active (or when
// asked), as if they had been loaded with the scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"
#include "tests/support/quiet_log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// kAssetType is the text a scene's asset entry gives as its "type", and Bind makes the colour
// readable by field name.
struct Paint {
    static constexpr const char* kAssetType = "Paint";
    Color color;
    void Bind(FieldVisitor& f) { ENG_FIELD(f, color); }
};

/// Notes its creation step and what stood around it then.
class Part : public Component {
    ENG_COMPONENT(Part)
public:
    Ref<GameObject> target;
    Ref<Part> partner;
    AssetRef<Paint> paint;
    // Stays -1 until the creation step runs, and also for a root such as Site, which has no parent
    // to count on.
    int siblingsAtCreation = -1;
    // Shared by all Parts and by all tests of the process, so SetUp clears it. Its order is the
    // order of the creation steps.
    static inline std::vector<std::string> created;
    void Bind(FieldVisitor& f) override {
        ENG_FIELD(f, target);
        ENG_FIELD(f, partner);
        ENG_FIELD(f, paint);
    }
    void OnCreate() override {
        // The path is taken at this moment, so a Part started before it had joined its parent
        // would show up under a shorter path.
        created.push_back(gameObject().Path());
        // The count includes the object itself: A beside B sees 2.
        if (gameObject().parent()) siblingsAtCreation = gameObject().parent()->ChildCount();
    }
};

// Scenes are given as text, put into rt and then watched through Part::created and the log.
// Members are destroyed in reverse order, so rt goes before the context, assets and registry that
// its waiting children are built with.
class DeferredScene : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Register<Part>();
        assets.RegisterMaker<Paint>();
        // Process id and test name keep tests that run side by side out of each other's folder. A
        // parameterised test has a '/' in its name, so its folder lies one level deeper and
        // create_directories makes both levels.
        dir = fs::temp_directory_path() / ("deferred_" + std::to_string(getpid()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "prefabs");
        assets.SetRoot(dir.string());
        ctx.registry = &registry;
        ctx.assets = &assets;
        Part::created.clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    /// Loads `text` into rt; false with the message when refused.
    bool Load(const std::string& text) {
        // "test.json" is just the name that messages quote; the text comes from the argument.
        auto r = LoadSceneText(text, "test.json", ctx);
        error = r.error;
        if (!r.ok()) return false;
        // Reached for an accepted scene alone. A refused one leaves rt as it was, which the
        // refusal tests check through rt.Roots().
        rt.AddRoots(std::move(r.roots));
        return true;
    }
    // Null both for a path that finds nothing and for an object without a Part, so a test that
    // dereferences the result relies on the path being there.
    Part* PartAt(const std::string& path) {
        GameObject* o = rt.Find(path);
        return o ? o->GetComponent<Part>() : nullptr;
    }

    test_support::QuietLog quiet;
    ComponentRegistry registry;
    AssetLibrary assets;
    SceneFileContext ctx;
    fs::path dir;
    Runtime rt;
    std::string error;
};

// A level root as the game scene has them: inactive, its children referring to each other, to
// the rest of the scene and to the scene's own assets.
const char* kLevels = R"({
  "assets": [{"name": "Red", "type": "Paint", "fields": {"color": [1, 0, 0]}}],
  "objects": [
    {"name": "Site", "components": [{"type": "Part", "fields": {"paint": "Red"}}]},
    {"name": "Levels", "children": [
      {"name": "Level0", "active": false, "deferred": true, "components": [{"type": "Part"}], "children": [
        {"name": "A", "components": [{"type": "Part", "fields": {"target": "Levels/Level0/B/Deep", "partner": "Site", "paint": "Red"}}]},
        {"name": "B", "children": [{"name": "Deep", "components": [{"type": "Part", "fields": {"partner": "Levels/Level0/A"}}]}]}
      ]},
      {"name": "Level1", "active": false, "deferred": true, "children": [{"name": "C", "components": [{"type": "Part"}]}]}
    ]}
  ]})";

// Activation is followed through its stages: what exists while waiting, what the first
// SetActive(true) builds and in which order, how references come out, and that a second activation
// builds nothing more.
TEST_F(DeferredScene, ChildrenWaitUntilTheObjectIsFirstActiveThenJoinTogether) {
    ASSERT_TRUE(Load(kLevels)) << error;
    GameObject* level = rt.Find("Levels/Level0");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ChildCount(), 0) << "nothing built while it waits";
    EXPECT_TRUE(level->HasDeferredChildren());
    ASSERT_NE(level->GetComponent<Part>(), nullptr) << "the object's own components are there at once";
    // Level0's own Part exists already but is inactive, so its creation step has not run and Site
    // stands alone in the list.
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Site"}));

    // The children are built inside this call; no frame has to pass before they can be found.
    level->SetActive(true);
    ASSERT_EQ(level->ChildCount(), 2);
    EXPECT_FALSE(level->HasDeferredChildren());
    // The parent comes first, then each child with everything below it: Level0, A, then Deep under
    // B, which has no Part of its own.
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Site", "Levels/Level0", "Levels/Level0/A", "Levels/Level0/B/Deep"}))
        << "creation steps in scene order, as for a loaded scene";
    // A is started first, yet it counts both A and B. Had each child been started as it joined, A
    // would have seen 1.
    EXPECT_EQ(PartAt("Levels/Level0/A")->siblingsAtCreation, 2) << "every child joined before the first creation step";
    Part* a = PartAt("Levels/Level0/A");
    // A points forward to Deep and Deep points back to A, so resolving references while the
    // objects are still being made one by one could not satisfy both.
    EXPECT_EQ(a->target.TryGet(), rt.Find("Levels/Level0/B/Deep"));
    EXPECT_EQ(a->partner.TryGet(), PartAt("Site")) << "a path out to the rest of the scene";
    EXPECT_EQ(PartAt("Levels/Level0/B/Deep")->partner.TryGet(), a);
    // Compares addresses, not colours: a second Paint with the same red would fail.
    EXPECT_EQ(a->paint.get(), PartAt("Site")->paint.get()) << "the scene's asset is the same object";
    EXPECT_EQ(rt.Find("Levels/Level1")->ChildCount(), 0) << "the other level still waits";

    level->SetActive(false);
    level->SetActive(true);
    EXPECT_EQ(level->ChildCount(), 2) << "built once";
    // Still Site, Level0, A and Deep: switching off and on again repeats neither the building nor
    // the creation steps.
    EXPECT_EQ(Part::created.size(), 4u);
}

TEST_F(DeferredScene, BuiltWhenAskedTheChildrenStayInactiveUntilActivation) {
    ASSERT_TRUE(Load(kLevels)) << error;
    GameObject* level = rt.Find("Levels/Level1");
    // Building and starting are separate steps. This call makes the children while the object
    // stays inactive, and the later SetActive(true) runs their creation steps.
    level->BuildDeferred();
    ASSERT_NE(rt.Find("Levels/Level1/C"), nullptr);
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Site"})) << "no creation step while inactive";
    level->SetActive(true);
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Site", "Levels/Level1/C"}));
}

TEST_F(DeferredScene, AnInactiveParentsActivationBuildsTheDeferredObjectBelow) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "City", "active": false, "children": [
        {"name": "Garage", "deferred": true, "active": false, "children": [{"name": "Gate", "components": [{"type": "Part"}]}]}]}]})"))
        << error;
    // Sets Garage's own flag, but City above it is still inactive, so Garage is not active in the
    // scene and nothing is built.
    rt.Find("City/Garage")->SetActive(true);
    EXPECT_EQ(rt.Find("City/Garage/Gate"), nullptr) << "still inactive in the scene: it waits";
    // Garage becomes active through its parent, without a call on Garage itself, and that has to
    // trigger the build as well.
    rt.Find("City")->SetActive(true);
    ASSERT_NE(rt.Find("City/Garage/Gate"), nullptr);
    // City and Garage carry no Part, so Gate is the single entry.
    EXPECT_EQ(Part::created, (std::vector<std::string>{"City/Garage/Gate"}));
}

// An object without an "active" key is active, so its first activation comes with the load and
// "deferred" delays nothing.
TEST_F(DeferredScene, AnActiveObjectMarkedDeferredIsBuiltWithTheScene) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "L", "deferred": true, "children": [{"name": "A", "components": [{"type": "Part"}]}]}]})"))
        << error;
    EXPECT_FALSE(rt.Find("L")->HasDeferredChildren());
    EXPECT_EQ(Part::created, (std::vector<std::string>{"L/A"}));
}

TEST_F(DeferredScene, ABrokenDeferredPartIsReportedWhenBuiltAndTheRestPlaysOn) {
    // L/A is sound and L/B names an object that does not exist. The load succeeds because the
    // inside of L is not resolved yet.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Site", "components": [{"type": "Part"}]},
        {"name": "L", "active": false, "deferred": true, "children": [
          {"name": "A", "components": [{"type": "Part"}]},
          {"name": "B", "components": [{"type": "Part", "fields": {"target": "L/Nope"}}]}]}]})"))
        << "a fault in a deferred part is only found when it is built: " << error;
    rt.Find("L")->SetActive(true);
    // A is dropped along with B: the children join all together or not at all.
    EXPECT_EQ(rt.Find("L")->ChildCount(), 0) << "nothing half-built joins";
    EXPECT_TRUE(rt.Find("L")->activeSelf());
    // The place is counted in the scene file although the fault is found later: objects[1] is L,
    // children[1] is B.
    EXPECT_TRUE(Log::CapturedContains("test.json: objects[1].children[1].components[0] (Part).fields.target: no object 'L/Nope'"))
        << "file, place and reason";
    EXPECT_TRUE(Log::CapturedContains("'L' stays without its children"));
    // No entry for A shows that the references are checked before any creation step of the group
    // runs.
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Site"}));
    rt.Frame(0.02);  // the scene goes on
}

TEST_F(DeferredScene, ChildrenInAFileOfTheirOwnAreReadOnlyWhenBuilt) {
    fs::create_directories(dir / "scenes/game");
    // Neither children file exists at this point. They are written further down, so reading them
    // during the load would fail here.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Site", "components": [{"type": "Part"}]},
        {"name": "Levels", "children": [
          {"name": "Level0", "active": false, "deferred": "scenes/game/Level0.json"},
          {"name": "Level1", "active": false, "deferred": "scenes/game/Level1.json"}]}]})"))
        << "the files are not read at load: " << error;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // SetActive reads it. Paths inside the file start at the scene's root, such as
    // "Levels/Level0/Gate", not at the object that owns the file.
    std::ofstream(dir / "scenes/game/Level0.json") << R"({"children": [
        {"name": "A", "components": [{"type": "Part", "fields": {"target": "Levels/Level0/Gate", "partner": "Site"}}]},
        {"name": "Gate", "active": false, "deferred": true, "children": [{"name": "B", "components": [{"type": "Part"}]}]}]})";
    rt.Find("Levels/Level0")->SetActive(true);
    ASSERT_NE(rt.Find("Levels/Level0/A"), nullptr);
    EXPECT_EQ(PartAt("Levels/Level0/A")->partner.TryGet(), PartAt("Site"));
    EXPECT_EQ(rt.Find("Levels/Level0/Gate")->ChildCount(), 0) << "deferred again inside the file";
    // Naming the deferred object itself does not build what is below it: the reference is resolved
    // while Gate still has no children.
    EXPECT_EQ(PartAt("Levels/Level0/A")->target.TryGet(), rt.Find("Levels/Level0/Gate"));
    rt.Find("Levels/Level0/Gate")->SetActive(true);
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Site", "Levels/Level0/A", "Levels/Level0/Gate/B"}));

    // A fault in a children file names that file; a missing one says so.
    std::ofstream(dir / "scenes/game/Level1.json") << R"({"children": [{"name": "C", "components": [{"type": "Nope"}]}]})";
    rt.Find("Levels/Level1")->SetActive(true);
    // The place starts at children[0] because it is counted inside the children file, not inside
    // test.json.
    EXPECT_TRUE(Log::CapturedContains("scenes/game/Level1.json: children[0].components[0].type: unknown component 'Nope'"));
    EXPECT_EQ(rt.Find("Levels/Level1")->ChildCount(), 0);
}

TEST_F(DeferredScene, AMissingChildrenFileIsReportedWhenTheObjectIsFirstActive) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "L", "active": false, "deferred": "scenes/none.json"}]})")) << error;
    // The same missing file refuses the whole scene when the object is active at load (see
    // AnActiveObjectsChildrenFileMissing); here it costs L its children.
    rt.Find("L")->SetActive(true);
    EXPECT_TRUE(Log::CapturedContains("test.json: objects[0].deferred: children "));
    EXPECT_TRUE(Log::CapturedContains("'L' stays without its children"));
}

TEST_F(DeferredScene, APathBelowADeferredObjectBuildsItsChildrenWithoutStartingThem) {
    // Menu's path leads into the deferred City, and Remote, itself waiting inside L, has paths
    // into Other and Spare. The first has to be followed at load, the other two when L is built.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "Menu", "components": [{"type": "Part", "fields": {"target": "City/Garage/Gate"}}]},
        {"name": "City", "active": false, "deferred": true, "children": [
          {"name": "Garage", "children": [{"name": "Gate", "components": [{"type": "Part"}]}]}]},
        {"name": "Levels", "children": [{"name": "L", "active": false, "deferred": true, "children": [
          {"name": "Remote", "components": [{"type": "Part", "fields": {"target": "/Levels/Other/Pole", "partner": "Spare/Deep"}}]}]},
          {"name": "Other", "active": false, "deferred": true, "children": [{"name": "Pole"}]}]},
        {"name": "Spare", "active": false, "deferred": true, "children": [{"name": "Deep", "components": [{"type": "Part"}]}]}]})"))
        << error;
    EXPECT_EQ(PartAt("Menu")->target.TryGet(), rt.Find("City/Garage/Gate")) << "built at load for the path";
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Menu"})) << "still inactive: no creation step";
    // Spare is named by Remote alone, and Remote does not exist yet, so nothing has asked for
    // Spare's children.
    EXPECT_EQ(rt.Find("Spare")->ChildCount(), 0);
    // A part built later may name another deferred part: that one is built then.
    rt.Find("Levels/L")->SetActive(true);
    // The leading '/' of "/Levels/Other/Pole" makes no difference to the object found: the path
    // starts at the scene's root either way.
    EXPECT_EQ(PartAt("Levels/L/Remote")->target.TryGet(), rt.Find("Levels/Other/Pole"));
    EXPECT_EQ(PartAt("Levels/L/Remote")->partner.TryGet(), PartAt("Spare/Deep"));
    // Building for a reference leaves the owner's active flag alone, which is why Deep is missing
    // from the list below.
    EXPECT_FALSE(rt.Find("Spare")->activeSelf());
    EXPECT_EQ(Part::created, (std::vector<std::string>{"Menu", "Levels/L/Remote"}));
}

// The name becomes part of the test's name, so it may hold letters, digits and underscores but no
// spaces. The expected text is a part of the message, not all of it.
struct BadDeferral {
    const char* name;
    const char* text;
    const char* expect;
};

class DeferredRefused : public DeferredScene, public ::testing::WithParamInterface<BadDeferral> {};

TEST_P(DeferredRefused, TheSceneIsRefusedAtLoadWithPlaceAndReason) {
    // Both prefabs are written for each case, though few use them. plain.json is a valid prefab,
    // so the case that places it can fail for its "deferred" flag alone.
    std::ofstream(dir / "prefabs/inner.json") << R"({"object": {"name": "P", "children": [
        {"name": "Q", "active": false, "deferred": true, "children": [{"name": "R"}]}]}})";
    std::ofstream(dir / "prefabs/plain.json") << R"({"object": {"name": "P", "children": [{"name": "Q"}]}})";
    EXPECT_FALSE(Load(GetParam().text));
    EXPECT_NE(error.find(GetParam().expect), std::string::npos) << error;
    // A refused scene must leave no root behind in the runtime.
    EXPECT_TRUE(rt.Roots().empty());
}

// These faults can be seen without waiting for an activation. The last case gets there through a
// reference: Menu's path "L/Nope" makes the loader build L at load, which holds just A, so the
// missing object is reported at once.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, DeferredRefused,
    ::testing::Values(
        BadDeferral{"NotAFlag", R"({"objects": [{"name": "L", "active": false, "deferred": 1}]})",
                    "test.json: objects[0].deferred: expected true, false or the file of the children, got 1"},
        BadDeferral{"ChildrenBothHereAndInAFile",
                    R"({"objects": [{"name": "L", "active": false, "deferred": "scenes/l.json", "children": [{"name": "A"}]}]})",
                    "objects[0].children: an object whose children are in a file of their own lists none here"},
        BadDeferral{"AFileOutsideTheAssets", R"({"objects": [{"name": "L", "active": false, "deferred": "../l.json"}]})",
                    "objects[0].deferred: children file '../l.json'"},
        BadDeferral{"AnActiveObjectsChildrenFileMissing", R"({"objects": [{"name": "L", "deferred": "scenes/none.json"}]})",
                    "objects[0].deferred: children "},
        BadDeferral{"OnAPrefabInstance",
                    R"({"objects": [{"prefab": "prefabs/plain.json", "active": false, "deferred": true}]})",
                    "objects[0].deferred: only objects written in a scene file can be deferred"},
        BadDeferral{"InsideAPrefab", R"({"objects": [{"prefab": "prefabs/inner.json"}]})",
                    "prefabs/inner.json: object.children[0].deferred: only objects written in a scene file"},
        BadDeferral{"APathThroughADeferredPartToNothing", R"({"objects": [
            {"name": "Menu", "components": [{"type": "Part", "fields": {"target": "L/Nope"}}]},
            {"name": "L", "active": false, "deferred": true, "children": [{"name": "A"}]}]})",
                    "objects[0].components[0] (Part).fields.target: no object 'L/Nope'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
