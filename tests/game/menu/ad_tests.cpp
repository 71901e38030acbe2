// The ads manager, the top banner, the stand-alone interstitial and the billboards on the offline
// house-ad service, with load times and failures set by the test.

#include <algorithm>
#include <memory>

#include "game/menu/ad_manager.h"
#include "game/menu/billboard_ads.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "tests/game/flow/flow_fixture.h"

namespace {

using flow_test::FlowTest;

// Runs the ad components against a simulated ad service in which time passes only with the test's
// frames. A test first makes the service with its load time and failure pattern, then adds the
// component, which finds the service without being handed it, and lets frames pass. Loading,
// showing, the close delay and closing thus happen in a fixed order. Results are read from the
// service's request counts and shown ad, from the objects that appear in the scene, such as
// AdScreen and AdBanner, and from the captured log.
class AdsTest : public FlowTest {
protected:
    void SetUp() override { FlowTest::SetUp(); }
    /// The service with loads of `seconds`, every `failEvery`-th failing.
    eng::AdService& Service(double seconds = 1.0, int failEvery = 0) {
        eng::HouseAdSettings s;
        s.loadSeconds = seconds;
        // 0 lets each load succeed, 1 makes each one fail.
        s.failEvery = failEvery;
        s.ads = {{"KAMYON", "Römorku bağla."}, {"VİNÇ", "Yükü kaldır."}};
        eng::AdService::Timing t;
        // The tests' waits rest on these two values: 3 s until the close button appears, 5 s of
        // watching for a reward.
        t.interstitialCloseDelay = 3.0;
        t.rewardedSeconds = 5.0;
        service = std::make_unique<eng::AdService>(rt, std::make_unique<eng::HouseAdProvider>(s), t);
        service->SetUnits({"unit-banner", "unit-interstitial", "unit-rewarded"});
        return *service;
    }
    // The order matters: unloading lets the components go while the service is still there, and
    // the service goes before the base fixture's own teardown, as it was built on the fixture's
    // runtime.
    void TearDown() override {
        rt.UnloadAll();
        service.reset();
        FlowTest::TearDown();
    }
    menu::AdManager& Manager(const char* name = "Ads") {
        return rt.CreateObject(name).AddComponent<menu::AdManager>();
    }
    void Simulate(double seconds) { rt.Simulate(seconds, 0.02); }

    std::unique_ptr<eng::AdService> service;
};

TEST_F(AdsTest, SecondManagerRemovesItselfAndOnlyTheFirstStartsTheService) {
    auto& svc = Service();
    auto& first = Manager("Ads1");
    auto& secondObj = rt.CreateObject("Ads2");
    secondObj.AddComponent<menu::AdManager>();
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_EQ(menu::AdManager::instance(), &first);
    EXPECT_EQ(secondObj.GetComponent<menu::AdManager>(), nullptr) << "its component is removed";
    EXPECT_NE(rt.Find("Ads2"), nullptr) << "its object stays";
    // A count of 1 here and in the two load checks shows that the second manager neither
    // initialised the service nor started loads of its own.
    EXPECT_EQ(svc.initializeCount(), 1);
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Interstitial), 1);
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Rewarded), 1);
}

TEST_F(AdsTest, ShowInterstitialBeforeTheLoadFinishedRequestsAgainAndShowsNothing) {
    auto& svc = Service(2.0);
    auto& ads = Manager();
    rt.Frame(0.02);
    ASSERT_EQ(svc.loadRequests(eng::AdFormat::Interstitial), 1);
    ads.ShowInterstitialAd();
    ads.ShowInterstitialAd();
    // The load at start and one per early show make 3. An early show is not an error; it asks for
    // an ad and returns.
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Interstitial), 3) << "two new load requests";
    EXPECT_EQ(svc.showing(), nullptr);
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("AdScreen"), nullptr);
}

TEST_F(AdsTest, InterstitialCloseButtonComesAfterItsDelayAndANewOneLoads) {
    auto& svc = Service(1.0);
    auto& ads = Manager();
    Simulate(1.1);
    ASSERT_TRUE(ads.interstitial()->IsLoaded());
    // Kept to tell the replacement from the ad that was shown; a closed interstitial is not used
    // again.
    eng::InterstitialAd* shown = ads.interstitial();
    ads.ShowInterstitialAd();
    rt.Frame(0.02);
    ASSERT_EQ(svc.showing(), shown);
    ASSERT_NE(rt.Find("AdScreen"), nullptr);
    EXPECT_FALSE(rt.Find("AdScreen/Close")->activeSelf());
    svc.CloseShown();  // no close button yet: nothing happens
    EXPECT_EQ(svc.showing(), shown);
    Simulate(3.0);
    EXPECT_TRUE(rt.Find("AdScreen/Close")->activeSelf());
    // Runs the calls wired to the button, as a click does. The service has no shown ad at once,
    // while the screen object is looked up a frame later.
    eng::InvokeCalls(rt.Find("AdScreen/Close")->GetComponent<eng::Button>()->onClick, "test");
    EXPECT_EQ(svc.showing(), nullptr);
    EXPECT_NE(ads.interstitial(), shown) << "replaced after the close";
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Interstitial), 2);
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("AdScreen"), nullptr);
}

TEST_F(AdsTest, RewardedWatchedToTheEndLogsCompletedThenClosedAndReloads) {
    auto& svc = Service(0.5);
    auto& ads = Manager();
    Simulate(0.6);
    ads.ShowRewardedAd();
    ASSERT_NE(svc.showing(), nullptr);
    Simulate(2.5);
    // 2.5 of 5 s is half; one frame is 0.004 of the whole, so the tolerance covers a few frames
    // either way.
    EXPECT_NEAR(svc.RewardProgress(), 0.5f, 0.02f);
    Simulate(2.6);
    EXPECT_FLOAT_EQ(svc.RewardProgress(), 1.0f);
    svc.CloseShown();
    const auto& log = eng::Log::Captured();
    auto completed = std::find(log.begin(), log.end(), "Rewarded completed.");
    auto closed = std::find(log.begin(), log.end(), "HandleRewardedAdClosed event received");
    // Order in the captured log stands for the order of the callbacks. Both lines must be found
    // first, or an end iterator would make the comparison meaningless.
    ASSERT_NE(completed, log.end());
    ASSERT_NE(closed, log.end());
    EXPECT_LT(completed - log.begin(), closed - log.begin()) << "earned reward first, then closed";
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Rewarded), 2) << "a new rewarded ad is loaded";
}

TEST_F(AdsTest, RewardedClosedEarlyEarnsNothing) {
    auto& svc = Service(0.0);
    auto& ads = Manager();
    Simulate(0.1);
    ads.ShowRewardedAd();
    Simulate(1.0);
    // A rewarded ad may be closed after 1 of its 5 s: it reports the close but no reward.
    svc.CloseShown();
    EXPECT_FALSE(eng::Log::CapturedContains("Rewarded completed."));
    EXPECT_TRUE(eng::Log::CapturedContains("HandleRewardedAdClosed event received"));
}

TEST_F(AdsTest, FailedLoadShowsNothingAndTheNextShowRetries) {
    auto& svc = Service(0.2, 1);  // every load fails
    auto& ads = Manager();
    Simulate(0.5);
    EXPECT_FALSE(ads.interstitial()->IsLoaded());
    ads.ShowInterstitialAd();
    EXPECT_EQ(svc.showing(), nullptr);
    // One request at start and one from the show: the failed load was not repeated on its own in
    // the meantime.
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Interstitial), 2);
}

TEST_F(AdsTest, BannerTakesItsStripAndTheHudMakesRoom) {
    auto& svc = Service(0.5);
    eng::UiSystem ui(rt, nullptr);
    auto& ads = Manager();
    ads.RemoveBanner();  // with no banner requested: nothing
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("AdBanner"), nullptr);
    ads.RequestBanner();
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("AdBanner"), nullptr) << "not loaded yet";
    Simulate(0.6);
    ASSERT_NE(rt.Find("AdBanner"), nullptr);
    EXPECT_GT(ui.insetBottom(), 0.0f);
    EXPECT_EQ(ui.insetTop(), 0.0f);
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Banner), 1);
    ads.RemoveBanner();
    ads.RemoveBanner();
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("AdBanner"), nullptr);
    EXPECT_EQ(ui.insetBottom(), 0.0f);
}

TEST_F(AdsTest, TopBannerHidesAndShows) {
    Service(0.0);
    eng::UiSystem ui(rt, nullptr);
    auto& top = rt.CreateObject("Top").AddComponent<menu::banner>();
    // This component asks for its banner on starting, with no call from outside, and uses its own
    // object name and the top inset.
    Simulate(0.1);
    ASSERT_NE(rt.Find("AdBannerTop"), nullptr);
    EXPECT_GT(ui.insetTop(), 0.0f);
    top.bannerkapat();
    rt.Frame(0.02);
    EXPECT_EQ(rt.Find("AdBannerTop"), nullptr);
    EXPECT_TRUE(eng::Log::CapturedContains("banner kapandı"));
    top.bannerac();
    rt.Frame(0.02);
    EXPECT_NE(rt.Find("AdBannerTop"), nullptr);
}

TEST_F(AdsTest, StandAloneInterstitialWaitsForItsLoadThenShows) {
    auto& svc = Service(1.0);
    auto& r = rt.CreateObject("Reklam").AddComponent<menu::ReklamInterstitial>();
    rt.Frame(0.02);
    // false leaves the component idle; the call with true is what arms the show.
    r.ReklamAc(false);
    EXPECT_FALSE(eng::Log::CapturedContains("Çalıştı"));
    r.ReklamAc(true);
    EXPECT_TRUE(eng::Log::CapturedContains("Çalıştı"));
    Simulate(0.5);
    EXPECT_EQ(svc.showing(), nullptr);
    // 1.12 s since the start passes the 1 s load, and the ad shows without a second call.
    Simulate(0.6);
    EXPECT_EQ(svc.showing(), r.ad());
    Simulate(3.1);
    svc.CloseShown();
    EXPECT_EQ(svc.loadRequests(eng::AdFormat::Interstitial), 2) << "a new one after the close";
}

TEST_F(AdsTest, BillboardControlFollowsTheMainCamera) {
    auto& svc = Service();
    auto cam = [&](const char* name) -> eng::Camera& {
        auto& o = rt.CreateObject(name);
        o.tag = "MainCamera";
        return o.AddComponent<eng::Camera>();
    };
    auto& a = cam("CamA");
    auto& ctl = rt.CreateObject("Billboards").AddComponent<menu::billboardAdControl>();
    rt.Frame(0.02);
    EXPECT_EQ(svc.billboardInitializeCount(), 1);
    EXPECT_EQ(svc.billboardCamera(), &a);
    a.gameObject().SetActive(false);
    auto& b = cam("CamB");
    rt.Frame(0.02);
    EXPECT_EQ(svc.billboardCamera(), &b);
    EXPECT_EQ(ctl.camera(), &b);
}

TEST_F(AdsTest, InitializeBillboardsTakesTheMainCameraWhenNoneIsSet) {
    auto& svc = Service();
    auto& o = rt.CreateObject("Cam");
    o.tag = "MainCamera";
    auto& main = o.AddComponent<eng::Camera>();
    auto& init = rt.CreateObject("Billboards").AddComponent<menu::InitializeBillboardAds>();
    rt.Frame(0.02);
    // With GameCamera left empty, start fills it with the tagged camera and passes the same one to
    // the service.
    EXPECT_EQ(init.GameCamera.TryGet(), &main);
    EXPECT_EQ(svc.billboardCamera(), &main);
    EXPECT_TRUE(svc.billboardsReady());
}

TEST_F(AdsTest, BillboardShowsTheAdAndCountsWhatTheCameraSees) {
    auto& svc = Service();
    auto& camObj = rt.CreateObject("Cam");
    camObj.tag = "MainCamera";
    camObj.AddComponent<eng::Camera>();
    rt.CreateObject("Billboards").AddComponent<menu::billboardAdControl>();
    auto& board = rt.CreateObject("Board");
    // 20 units ahead of a camera at the origin that looks along +z, hence in view until the camera
    // turns about.
    board.transform().SetPosition({0, 0, 20});
    auto& r = board.AddComponent<eng::MeshRenderer>();
    r.mesh = "quad";
    r.sharedMaterials = {std::make_shared<eng::Material>()};
    auto& bb = board.AddComponent<eng::AdBillboard>();
    rt.Frame(0.02);
    rt.Frame(0.02);
    ASSERT_NE(r.material()->mainTexture.get(), nullptr);
    EXPECT_EQ(r.material()->mainTexture.get(), svc.BillboardCreative().picture.get());
    EXPECT_TRUE(bb.seen());
    EXPECT_EQ(svc.billboardImpressions, 1);
    camObj.transform().SetLocalEulerAngles({0, 180, 0});  // looking away
    rt.Frame(0.02);
    EXPECT_FALSE(bb.seen());
    camObj.transform().SetLocalEulerAngles({0, 0, 0});
    rt.Frame(0.02);
    // An impression is counted when the board comes back into view, so turning away and back gives
    // 2.
    EXPECT_EQ(svc.billboardImpressions, 2);
}

}  // namespace
