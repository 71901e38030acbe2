// The analytics reporter: one per run across scene loads, its events as JSON lines.

#include <nlohmann/json.hpp>

#include "game/menu/analytics_control.h"
#include "game/flow/cargo_zones.h"
#include "game/flow/level_loader.h"
#include "game/menu/push_notification_manager.h"
#include "platform/physics/colliders.h"
#include "platform/services/push.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

/// The menu scene "giris" holds a reporter; "dozer" holds none.
bool BuildMenu(eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots, std::string&) {
    auto o = std::make_unique<eng::GameObject>("GameAnalytics");
    o->AddComponent<menu::analyticsControl>();
    roots.push_back(std::move(o));
    return true;
}
bool BuildGame(eng::Runtime&, std::vector<std::unique_ptr<eng::GameObject>>& roots, std::string&) {
    roots.push_back(std::make_unique<eng::GameObject>("Level0"));
    return true;
}

// Registers both scenes for each test, so that a reporter outliving a load can be told from one
// the new scene brought along: giris builds a fresh copy each time, dozer adds none.
class AnalyticsControlTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        rt.RegisterScene("giris", BuildMenu);
        rt.RegisterScene("dozer", BuildGame);
    }
    // Counts through the roots and their children, so a second reporter is found wherever it
    // hangs; instance() alone could not show a leftover copy.
    int Reporters() const {
        int n = 0;
        for (auto& r : rt.Roots())
            n += int(r->GetComponentsInChildren<menu::analyticsControl>(true).size());
        return n;
    }
    // Asks for the load and then runs two frames, so the switch and the start of the new objects
    // are over before the caller checks. LoadSceneNow, used for the first scene, reports its
    // result at once.
    void Load(const std::string& scene) {
        rt.LoadScene(scene);
        rt.Frame(0.02);
        rt.Frame(0.02);
    }
};

TEST_F(AnalyticsControlTest, OneReporterAcrossSceneLoadsInitialisesTheServiceOnce) {
    ASSERT_TRUE(rt.LoadSceneNow("giris"));
    rt.Frame(0.02);
    auto* first = menu::analyticsControl::instance();
    ASSERT_NE(first, nullptr);

    Load("dozer");
    EXPECT_EQ(menu::analyticsControl::instance(), first) << "kept across the load";
    Load("giris");  // the menu's own copy removes itself
    Load("dozer");
    Load("giris");

    EXPECT_EQ(menu::analyticsControl::instance(), first);
    EXPECT_EQ(Reporters(), 1);
    // giris is built three times here, each time with its own reporter, yet the service counts one
    // start.
    EXPECT_EQ(analytics.InitializeCount(), 1);
}

TEST_F(AnalyticsControlTest, StartAndCompletionAreJsonLinesWithStatusNameAndTime) {
    ASSERT_TRUE(rt.LoadSceneNow("giris"));
    // Time comes from the runtime's clock: 0.5 s here and 1.0 s more below make 1.5 for the last
    // two events, which are sent with no frame between them.
    rt.Simulate(0.5);
    menu::analyticsControl::instance()->sendStartLevel(1);
    rt.Simulate(1.0);
    menu::analyticsControl::instance()->sendComplateLevel(13);
    menu::analyticsControl::instance()->sendFailedLevel(2);

    auto lines = Events();
    ASSERT_EQ(lines.size(), 3u);
    struct Expected {
        const char* status;
        const char* name;
        double time;
    };
    const Expected expected[] = {{"start", "level 1", 0.5}, {"complete", "level 13", 1.5}, {"fail", "level 2", 1.5}};
    for (size_t i = 0; i < lines.size(); ++i) {
        auto event = nlohmann::json::parse(lines[i]);
        // Exactly three keys, so an extra field fails the test as well as a missing one.
        EXPECT_EQ(event.size(), 3u) << lines[i];
        EXPECT_EQ(event.at("status"), expected[i].status);
        EXPECT_EQ(event.at("name"), expected[i].name);
        EXPECT_NEAR(event.at("time").get<double>(), expected[i].time, 1e-9);
    }
}

TEST_F(AnalyticsControlTest, ALevelPlayedToItsEndReportsItsStartAndCompletion) {
    ASSERT_TRUE(rt.LoadSceneNow("giris"));
    rt.Frame(0.02);
    // The stored index counts from zero: 2 picks Levels[2], and the event name adds one, giving
    // level 3. It has to be stored before the loader starts.
    store.SetInt("TruckLevelID", 2);
    ASSERT_TRUE(rt.LoadSceneNow("dozer"));
    auto& loader = rt.CreateObject("Loader").AddComponent<flow::LevelLoader>();
    for (int i = 0; i < 3; ++i) loader.Levels.emplace_back(rt.CreateObject("Level" + std::to_string(i)));
    auto& zone = rt.CreateObject("Zone", loader.Levels[2].Get()).AddComponent<flow::kargosistem1>();
    zone.kargosayisi = 1;
    auto& crate = rt.CreateObject("Crate");
    crate.tag = "Cargo";
    // The loader must start, and report the level's start, before the crate enters the zone; the
    // checks below expect the lines in that order.
    rt.Frame(0.02);
    rt.SendTrigger(zone.gameObject(), crate.AddComponent<eng::BoxCollider>(), 0);

    auto lines = Events();
    ASSERT_EQ(lines.size(), 2u);
    auto start = nlohmann::json::parse(lines[0]);
    auto complete = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(start.at("status"), "start");
    EXPECT_EQ(start.at("name"), "level 3");
    EXPECT_EQ(complete.at("status"), "complete");
    EXPECT_EQ(complete.at("name"), "level 3");
    EXPECT_GE(complete.at("time").get<double>(), start.at("time").get<double>());
}

TEST_F(AnalyticsControlTest, WithoutAServiceTheReporterSendsNothingAndDoesNotFail) {
    // A second runtime with no service set on it, so the reporter starts without one. Events()
    // belongs to the fixture, whose own service has to stay untouched.
    eng::Runtime bare;
    bare.CreateObject("GameAnalytics").AddComponent<menu::analyticsControl>();
    bare.Frame(0.02);
    ASSERT_NE(menu::analyticsControl::instance(), nullptr);
    menu::analyticsControl::instance()->sendStartLevel(1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsControlTest, PushManagerRegistersWithTheConfiguredIdentifier) {
    eng::LocalPush push("santiye-test-app");
    rt.SetService<eng::PushService>(&push);
    rt.CreateObject("Push").AddComponent<menu::pushNotificationManager>();
    rt.Simulate(0.1);
    EXPECT_TRUE(push.Registered());
    EXPECT_EQ(push.RegisteredId(), "santiye-test-app");
    // The simulated time may span several frames; registration must still happen once.
    EXPECT_EQ(push.RegistrationCount(), 1);
}

}  // namespace
