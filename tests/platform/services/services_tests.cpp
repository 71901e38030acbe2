// Local analytics (JSON lines appended to a file), the local push adapter, and the scene loader
// with its loading screen.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/core.h"
#include "platform/services/analytics.h"
#include "platform/services/push.h"
#include "platform/services/scene_loader.h"
#include "tests/support/quiet_log.h"

namespace {

namespace fs = std::filesystem;

// Checks three services through their visible effects: analytics by parsing back the file it
// wrote, push by its return values and counters, scene loading by stepping a runtime by hand. Each
// test gets its own temporary folder, made in SetUp and deleted in TearDown, and warnings are
// asserted through the captured log. The scene tests build on the same fixture and add a runtime
// with a loading screen wired to the loader.
class ServicesTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "services-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer and dir_ can take
        // the name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error_code, a filesystem error while deleting is not thrown out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }
    // Parses each line on its own, so a record split over two lines throws and fails the test. A
    // file that cannot be opened gives an empty list.
    static std::vector<nlohmann::json> Events(const std::string& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::string dir_;
};

// --- Analytics ---

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEventAcrossRuns) {
    const std::string path = File("events.jsonl");
    {
        // The inner scope destroys this instance before the next one opens the same path, which
        // stands in for a finished run.
        eng::LocalAnalytics analytics(path);
        analytics.SendProgression(eng::ProgressionStatus::Start, "level 1", 0.25);
    }
    eng::LocalAnalytics again(path);  // a later run appends
    // The quotes and the line feed must be escaped; a raw line feed would cut this record into two
    // lines that do not parse.
    again.SendProgression(eng::ProgressionStatus::Complete, "level \"1\"\n", 12.5);
    again.SendProgression(eng::ProgressionStatus::Fail, "level 2", 13);

    auto events = Events(path);
    ASSERT_EQ(events.size(), 3u);
    // Comparing the whole object also rejects extra keys, and 0.25 is exact in binary, so equality
    // is dependable here.
    EXPECT_EQ(events[0], (nlohmann::json{{"status", "start"}, {"name", "level 1"}, {"time", 0.25}}));
    EXPECT_EQ(events[1].at("name"), "level \"1\"\n") << "names are escaped, one event per line";
    EXPECT_EQ(events[1].at("status"), "complete");
    EXPECT_EQ(events[2].at("status"), "fail");
    // The file holds three events but the count is 2, because it covers only what this instance
    // sent.
    EXPECT_EQ(again.SentCount(), 2);
}

TEST_F(ServicesTest, AnalyticsPathCanBeChangedAndDefaultsToTheDataFolder) {
    eng::LocalAnalytics analytics;
    EXPECT_EQ(fs::path(analytics.LogPath()).filename(), "analytics.jsonl");
    // The path is changed before the first event, so the record lands in the test folder.
    analytics.SetLogPath(File("chosen.jsonl"));
    analytics.SendProgression(eng::ProgressionStatus::Start, "level 4", 1);
    EXPECT_EQ(Events(File("chosen.jsonl")).size(), 1u);
    analytics.SetLogPath("");
    EXPECT_EQ(analytics.LogPath(), eng::LocalAnalytics::DefaultLogPath());
}

TEST_F(ServicesTest, AnUnwritableAnalyticsFileDropsEventsWithOneWarning) {
    // The parent folder does not exist, so appending fails for both events; neither is counted,
    // and the second adds no further warning.
    eng::LocalAnalytics analytics(File("missing-folder/events.jsonl"));
    analytics.SendProgression(eng::ProgressionStatus::Start, "level 1", 0);
    analytics.SendProgression(eng::ProgressionStatus::Start, "level 2", 0);
    EXPECT_EQ(analytics.SentCount(), 0);
    EXPECT_EQ(eng::Log::CapturedCount("cannot append"), 1);
}

// --- Push ---

TEST_F(ServicesTest, PushRegistersOnlyWithAConfiguredIdentifier) {
    eng::LocalPush push;
    EXPECT_FALSE(push.Initialize());
    EXPECT_FALSE(push.Registered());
    EXPECT_TRUE(eng::Log::CapturedContains("no push application identifier"));
    push.SetApplicationId("com.example.santiye");
    // The earlier refusal is not final: the same object registers once it has an identifier, and
    // the failed attempt is left out of the count of 1.
    EXPECT_TRUE(push.Initialize());
    EXPECT_EQ(push.RegisteredId(), "com.example.santiye");
    EXPECT_EQ(push.RegistrationCount(), 1);
}

// --- Scene loader ---

class SceneLoaderTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The builder counts its runs in builds, which is how the tests learn that a scene was
        // really built, and hands its root object over through roots.
        rt.RegisterScene("site", [this](eng::Runtime&, auto& roots, std::string&) {
            ++builds;
            roots.push_back(std::make_unique<eng::GameObject>("Site"));
            return true;
        });
        auto& screen = rt.CreateObject("LoadingScreen");
        loader = &rt.CreateObject("SceneLoader").AddComponent<eng::SceneLoader>();
        loader->loadingScreen = screen;
        loader->titleText = rt.CreateObject("Title", &screen).AddComponent<eng::Text>();
        loader->descriptionText = rt.CreateObject("Description", &screen).AddComponent<eng::Text>();
        loader->progressText = rt.CreateObject("Percent", &screen).AddComponent<eng::Text>();
        loader->background = rt.CreateObject("Background", &screen).AddComponent<eng::Image>();
        auto& bar = rt.CreateObject("Bar", &screen).AddComponent<eng::UiRect>();
        // Both anchors start at x = 0, so the bar has no width until the loader moves anchorMax.x
        // along with the progress.
        bar.SetAnchors({0, 0}, {0, 1}, {0, 0.5f});
        loader->progressBar = bar;
        loader->pictureSeconds = 1.0f;
    }
    eng::SceneEntry Entry(bool simulate, float seconds, int pictures) {
        eng::SceneEntry e;
        e.name = "site";
        e.displayName = "Şantiye";
        e.description = "Yükü boşalt";
        e.simulateLoading = simulate;
        e.simulatedLoadingTime = seconds;
        // The red value differs per picture, for example 0, 0.25 and 0.5 for three of them.
        for (int i = 0; i < pictures; ++i)
            e.backgrounds.emplace_back(eng::Texture::Solid(eng::Color(float(i) / 4, 0, 0, 1)));
        return e;
    }
    eng::Runtime rt;
    // Not owned: it points at a component inside rt and must not be read once a successful load
    // has replaced the scene.
    eng::SceneLoader* loader = nullptr;
    int builds = 0;
};

TEST_F(SceneLoaderTest, ShowsTheEntryAndItsProgressThenLoadsAfterTheSimulatedTime) {
    loader->scenes.push_back(Entry(true, 2.0f, 3));
    rt.Frame(0.02);
    EXPECT_EQ(eng::SceneLoader::Instance(), loader);
    EXPECT_FALSE(loader->loadingScreen->activeSelf()) << "hidden until a load starts";

    ASSERT_TRUE(loader->LoadScene("site"));
    EXPECT_TRUE(loader->loadingScreen->activeSelf());
    EXPECT_EQ(loader->titleText->text, "Şantiye");
    EXPECT_EQ(loader->descriptionText->text, "Yükü boşalt");
    EXPECT_EQ(loader->background->texture.get(), loader->scenes[0].backgrounds[0].get());

    std::vector<int> pictures;
    float last = -1;
    // The limit of 5 seconds ends the loop if the scene is never built.
    while (builds == 0 && rt.time().time < 5) {
        rt.Frame(0.02);
        // The frame that builds the scene also replaces the one holding loader, so loader is read
        // only while builds is still 0.
        if (!builds) {
            EXPECT_GE(loader->Progress(), last) << "the bar only moves forward";
            last = loader->Progress();
            EXPECT_FLOAT_EQ(loader->progressBar->anchorMax.x, loader->Progress());
            if (pictures.empty() || pictures.back() != loader->PictureIndex()) pictures.push_back(loader->PictureIndex());
        }
    }
    EXPECT_EQ(builds, 1);
    // One frame of 0.02 s ran before the load, so 2 s of loading end near 2.02 to 2.04; the
    // tolerance leaves room for a frame of rounding.
    EXPECT_NEAR(rt.time().time, 2.04, 0.03) << "the scene is replaced when the progress is full";
    // Picture 0 covers the first second and picture 1 the next; the third would be due at 2 s,
    // when loading is already over.
    EXPECT_EQ(pictures, (std::vector<int>{0, 1})) << "a picture a second";
    EXPECT_EQ(rt.ActiveSceneName(), "site");
}

TEST_F(SceneLoaderTest, WithoutSimulationTheSceneLoadsAtTheEndOfTheFrame) {
    // The 5 seconds must have no effect, since simulation is off: progress is full at once and a
    // single frame builds the scene.
    loader->scenes.push_back(Entry(false, 5.0f, 0));
    rt.Frame(0.02);
    ASSERT_TRUE(loader->LoadScene("site"));
    EXPECT_FLOAT_EQ(loader->Progress(), 1.0f);
    EXPECT_EQ(loader->progressText->text, "100%");
    rt.Frame(0.02);
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneLoaderTest, RefusesUnknownEntriesUnknownScenesAndASecondLoad) {
    auto missing = Entry(false, 0, 0);
    missing.name = "nowhere";
    // Two different refusals: "garage" has no entry at all, while "nowhere" has an entry but no
    // scene registered under that name.
    loader->scenes = {Entry(true, 1.0f, 0), missing};
    rt.Frame(0.02);
    EXPECT_FALSE(loader->LoadScene("garage"));
    EXPECT_FALSE(loader->LoadScene("nowhere"));
    EXPECT_FALSE(loader->loadingScreen->activeSelf());
    EXPECT_TRUE(loader->LoadScene("site"));
    EXPECT_FALSE(loader->LoadScene("site"));
    EXPECT_TRUE(eng::Log::CapturedContains("no entry named 'garage'"));
    EXPECT_TRUE(eng::Log::CapturedContains("already loading"));
    // Runs past the 1 s load; a single build shows that the refused second request was not queued.
    rt.Simulate(1.1);
    EXPECT_EQ(builds, 1);
}

TEST_F(SceneLoaderTest, ARefusedSceneLeavesTheCurrentSceneUsable) {
    rt.RegisterScene("broken", [](eng::Runtime&, auto&, std::string& why) {
        why = "damaged file";
        return false;
    });
    auto broken = Entry(false, 0, 0);
    broken.name = "broken";
    loader->scenes = {broken};
    rt.Frame(0.02);
    ASSERT_TRUE(loader->LoadScene("broken"));
    rt.Frame(0.02);
    // The load is attempted at the end of the previous frame, so this one lets the loader react to
    // the refusal.
    rt.Frame(0.02);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(loader->loadingScreen->activeSelf());
    EXPECT_NE(rt.Find("SceneLoader"), nullptr);
}

}  // namespace
