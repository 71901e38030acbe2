// The level loader: exactly one level root active after the game scene starts, the nearest
// one for a stored id outside the list, and the level-start event for it.

#include "game/menu/analytics_control.h"
#include "game/flow/level_loader.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

// The scene builder and ActiveLevels() share this size. The rows that expect id 3 for larger
// stored ids depend on it, so change them together.
constexpr int kLevels = 4;

/// Builds the game scene "dozer": level roots Level0..3 (all placed active) and the loader.
bool BuildGameScene(eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots, std::string&) {
    // Ownership of both objects passes to the roots list. Moving the pointers does not move the
    // objects, so the loader's references to the level children stay valid.
    auto levels = std::make_unique<eng::GameObject>("Levels");
    auto loaderObject = std::make_unique<eng::GameObject>("Loader");
    auto& loader = loaderObject->AddComponent<flow::LevelLoader>();
    for (int i = 0; i < kLevels; ++i) loader.Levels.emplace_back(levels->CreateChild("Level" + std::to_string(i)));
    roots.push_back(std::move(levels));
    roots.push_back(std::move(loaderObject));
    return true;
}

class LevelLoaderTest : public FlowTest {
protected:
    // The base fixture registers the store and the analytics service first; the scene is added on
    // top of them.
    void SetUp() override {
        FlowTest::SetUp();
        rt.RegisterScene("dozer", BuildGameScene);
    }
    // Call this before the loader's first frame: the level-start event is sent then, and without a
    // reporter no event is written.
    void AddReporter() { rt.CreateObject("Analytics").AddComponent<menu::analyticsControl>(); }
    // The scene loads at once, but the loader does its work in the frame that follows, so the
    // stored id must be set beforehand.
    void StartGameScene() {
        ASSERT_TRUE(rt.LoadSceneNow("dozer"));
        rt.Frame(0.02);
    }
    /// Indices of the active level roots.
    std::vector<int> ActiveLevels() const {
        // Looks the roots up by path in the loaded scene, in ascending order, so results can be
        // compared with a plain list.
        std::vector<int> active;
        for (int i = 0; i < kLevels; ++i)
            if (rt.Find("Levels/Level" + std::to_string(i))->activeSelf()) active.push_back(i);
        return active;
    }
};

// The id in the store before the start, and the level expected to run, which is also the id
// written back.
struct StoredIdCase {
    int stored;
    int played;
};

class LevelLoaderIdTest : public LevelLoaderTest, public ::testing::WithParamInterface<StoredIdCase> {};

TEST_P(LevelLoaderIdTest, ActivatesOnlyTheStoredOrNearestLevel) {
    const auto c = GetParam();
    AddReporter();
    store.SetInt("TruckLevelID", c.stored);
    StartGameScene();

    EXPECT_EQ(ActiveLevels(), std::vector<int>{c.played});
    // Stars, best time and events then belong to the level actually played.
    EXPECT_EQ(store.GetInt("TruckLevelID"), c.played);
    ASSERT_EQ(Events().size(), 1u);
    // Event names count from 1: a stored 30 plays index 3 and reports "level 4".
    EXPECT_NE(Events()[0].find("\"name\":\"level " + std::to_string(c.played + 1) + "\""), std::string::npos)
        << Events()[0];
    EXPECT_EQ(eng::Log::CapturedContains("stored level id"), c.stored != c.played);
}

// Covers ids inside the list, below it, which play 0, and above it, which play the last index, 3.
// Both direct neighbours of the range, -1 and 4, are included.
INSTANTIATE_TEST_SUITE_P(StoredIds, LevelLoaderIdTest,
                         ::testing::Values(StoredIdCase{0, 0}, StoredIdCase{2, 2}, StoredIdCase{3, 3},
                                           StoredIdCase{-1, 0}, StoredIdCase{-9, 0}, StoredIdCase{4, 3},
                                           StoredIdCase{30, 3}));

TEST_F(LevelLoaderTest, ReloadWithLevelTwoDeactivatesTheOthersAndReportsLevelThree) {
    AddReporter();
    store.SetInt("TruckLevelID", 0);
    StartGameScene();
    store.SetInt("TruckLevelID", 2);
    rt.LoadScene("dozer");
    rt.Frame(0.02);  // the load takes effect at the end of this frame
    rt.Frame(0.02);  // the new loader starts

    EXPECT_EQ(ActiveLevels(), std::vector<int>{2});
    // The events file keeps the first start's line, so the reload's event is the second entry.
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_NE(Events()[1].find("\"name\":\"level 3\""), std::string::npos) << Events()[1];
}

TEST_F(LevelLoaderTest, WithoutAReporterTheLevelStillStarts) {
    store.SetInt("TruckLevelID", 1);
    StartGameScene();
    EXPECT_EQ(ActiveLevels(), std::vector<int>{1});
    EXPECT_TRUE(Events().empty());
}

// Entries 0 and 2 are equally near to the unset entry 1, and the lower one is expected. The other
// set root must still be switched off.
TEST_F(LevelLoaderTest, AnUnsetEntryAtTheStoredIdPlaysTheNearestSetOne) {
    auto& a = Object("A");
    auto& c = Object("C");
    auto& loader = Object("Loader").AddComponent<flow::LevelLoader>();
    loader.Levels = {eng::Ref<eng::GameObject>(a), eng::Ref<eng::GameObject>(), eng::Ref<eng::GameObject>(c)};
    store.SetInt("TruckLevelID", 1);
    rt.Frame(0.02);

    EXPECT_EQ(loader.activeLevel(), 0);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(c.activeSelf());
    EXPECT_TRUE(eng::Log::CapturedContains("has no level root set"));
}

TEST_F(LevelLoaderTest, AnEmptyListIsLoggedAndChangesNothing) {
    auto& loader = Object("Loader").AddComponent<flow::LevelLoader>();
    store.SetInt("TruckLevelID", 3);
    rt.Frame(0.02);
    // An active level of -1 stands for none. The stored id stays 3, since there is no valid level
    // to correct it to.
    EXPECT_EQ(loader.activeLevel(), -1);
    EXPECT_EQ(store.GetInt("TruckLevelID"), 3);
    EXPECT_TRUE(eng::Log::CapturedContains("no level root to activate"));
}

}  // namespace
