// The first crane lift (level 4) as a newcomer meets it: the script written the way its hint
// reads, the hook parked on the crate, the load moment with the outriggers in, a load slewed over
// the cab, the boom-tip camera, and the same lift played with a finger on the screen only.
#include <gtest/gtest.h>

#include "game/crane/cargo.h"
#include "game/crane/crane_guides.h"
#include "game/crane/hook_view.h"
#include "game/crane/zelk_compact_hook.h"
#include "platform/render/camera.h"
#include "platform/store/store.h"
#include "platform/ui/widgets.h"
#include "tests/app/levels/level_run.h"

using namespace crane;

namespace levels {
namespace {

const std::string L = "Levels/Level4/";
const std::string Canvas = L + "CraneTruck/CraneCanvas/";
const std::string Hook = Canvas + "HookControls/";

class FirstLift : public ::testing::Test {
protected:
    void Start(const std::string& script = {}) {
        ASSERT_TRUE(run.Start("dozer", 4, script)) << run.error;
        run.Simulate(0.1);
        crate = run.rt().Find(L + "Crate")->GetComponent<Cargo>();
        hook = run.rt().Find(L + "CraneTruck/Turntable/Hook")->GetComponent<ZelkCompactHook>();
        guide = run.rt().Find(L + "GuideCrate")->GetComponent<CraneGuide>();
        moment = run.rt().Find(Canvas + "LoadMoment")->GetComponent<LoadMoment>();
        ASSERT_TRUE(crate && hook && guide && moment);
    }
    void RunTo(double t) { run.Simulate(t - run.rt().time().time); }
    /// Holds an on-screen control for `seconds`, as a finger would.
    void Hold(const std::string& path, double seconds) {
        ASSERT_TRUE(run.ui().PressButtonByPath(path, true)) << path;
        run.Simulate(seconds);
        run.ui().PressButtonByPath(path, false);
        run.Simulate(0.1);
    }
    /// Power, the hook released, the boom raised 32 degrees and a quarter turn over the crate, as
    /// the hint's first three steps say; `outriggers` false leaves AYAK AÇ out.
    void OverTheCrate(bool outriggers) {
        Hold(L + "LevelUI/Helper/Close", 0.1);
        Hold(Canvas + "Power", 0.1);
        if (outriggers) Hold(Canvas + "Open", 2.0);
        Hold(Hook + "Sistemac", 0.1);
        Hold(Canvas + "Motion/Anakolkaldir", 4.0);
        Hold(Canvas + "Motion/Govdesol", 7.5);
    }
    eng::Vec3 CratePos() const { return crate->transform().position(); }
    bool Lamp() const { return hook->connectedIm->enabled(); }
    bool AttachShown() { return run.rt().Find(Hook + "Bagla")->activeInHierarchy(); }

    LevelRun run{"first_lift"};
    Cargo* crate = nullptr;
    ZelkCompactHook* hook = nullptr;
    CraneGuide* guide = nullptr;
    LoadMoment* moment = nullptr;
};

TEST_F(FirstLift, HintWayScriptLiftsTheCrateAndCountsItOnlyOnceSetDown) {
    Start("assets/scripts/level4.txt");
    const float ground = CratePos().y;
    EXPECT_EQ(guide->target(), CraneGuide::Target::Load) << "the marker shows the crate first";
    EXPECT_NEAR(guide->transform().position().x, CratePos().x, 0.05f);
    EXPECT_NEAR(guide->transform().position().z, CratePos().z, 0.05f);
    RunTo(16.9);
    EXPECT_FALSE(Lamp()) << "the rope in, the hook hangs out of reach over the crate";
    RunTo(17.9);
    EXPECT_TRUE(Lamp()) << "İP ↓ until the lamp lights";
    EXPECT_TRUE(AttachShown());
    RunTo(18.3);
    ASSERT_FALSE(crate->connectedS_Bool) << "BAĞLA attached it";
    RunTo(19.8);
    EXPECT_GT(CratePos().y - ground, 1.0f) << "İP ↑ lifted it clear of the ground";
    EXPECT_EQ(guide->target(), CraneGuide::Target::Zone) << "the marker moves to the zone";
    EXPECT_TRUE(moment->OutriggersSet());
    EXPECT_GT(moment->Percent(), 10.0f);
    EXPECT_LT(moment->Percent(), 40.0f);
    EXPECT_FALSE(run.rt().Find(Canvas + "LoadMoment/Warning")->activeSelf());
    RunTo(27.7);  // slewed over the zone, still hanging
    eng::GameObject& zone = *run.rt().Find(L + "Goal");
    const eng::Vec3 over = zone.transform().InverseTransformPoint(CratePos());
    EXPECT_LT(std::fabs(over.x), 2.5f);
    EXPECT_LT(std::fabs(over.z), 2.5f);
    EXPECT_GT(CratePos().y - ground, 1.0f);
    EXPECT_EQ(run.store().GetInt("sayi"), 0) << "a hanging crate does not count";
    EXPECT_FALSE(run.rt().Find("UI/CargoFinish")->activeSelf());
    RunTo(31.0);
    EXPECT_EQ(run.store().GetInt("sayi"), 1) << "set down, it counts";
    EXPECT_TRUE(run.rt().Find("UI/CargoFinish")->activeSelf());
    EXPECT_TRUE(crate->connectedS_Bool) << "released";
    EXPECT_EQ(guide->target(), CraneGuide::Target::Done);
    EXPECT_FALSE(guide->arrow->activeSelf());
}

TEST_F(FirstLift, HookParkedOnTheCrateKeepsAttachAndLiftsIt) {
    Start();
    OverTheCrate(true);
    Hold(Hook + "IpUzat", 3.5);  // well past the lamp: the hook comes to rest on the crate
    const eng::Text& height = *run.rt().Find(Hook + "HookHeight")->GetComponent<eng::Text>();
    EXPECT_EQ(height.text, "0.0 m") << "resting on the crate";
    EXPECT_TRUE(Lamp());
    EXPECT_TRUE(AttachShown());
    Hold(Hook + "Bagla", 0.1);
    ASSERT_FALSE(crate->connectedS_Bool);
    const float ground = CratePos().y;
    Hold(Hook + "IpKisalt", 2.0);
    EXPECT_GT(CratePos().y - ground, 3.0f) << "it hangs at the hook and comes up with it";
    const float yaw = crate->transform().eulerAngles().y;
    run.Simulate(5.0);
    EXPECT_NEAR(eng::DeltaAngle(yaw, crate->transform().eulerAngles().y), 0.0f, 3.0f) << "no spin without input";
}

TEST_F(FirstLift, LoadMomentWarnsWithTheOutriggersInUntilTheyOpen) {
    Start();
    OverTheCrate(false);
    Hold(Hook + "IpUzat", 0.8);
    Hold(Hook + "Bagla", 0.1);
    ASSERT_FALSE(crate->connectedS_Bool);
    EXPECT_FALSE(moment->OutriggersSet());
    EXPECT_GT(moment->Percent(), 100.0f) << "50 kg 6.5 out on the carrier's wheels";
    EXPECT_TRUE(run.rt().Find(Canvas + "LoadMoment/Warning")->activeSelf());
    Hold(Canvas + "Open", 2.0);
    EXPECT_TRUE(moment->OutriggersSet());
    EXPECT_LT(moment->Percent(), 40.0f);
    EXPECT_FALSE(run.rt().Find(Canvas + "LoadMoment/Warning")->activeSelf());
}

TEST_F(FirstLift, LoadSlewedOverTheCabStopsOnIt) {
    Start();
    OverTheCrate(true);
    Hold(Hook + "IpUzat", 3.5);
    Hold(Hook + "Bagla", 0.1);
    Hold(Hook + "IpKisalt", 3.0);
    Hold(Canvas + "Motion/Govdesag", 7.6);  // a quarter turn back: over the driver's cab
    const eng::Vec3 cab = run.rt().Find(L + "CraneTruck/DriverCab")->transform().position();
    EXPECT_NEAR(CratePos().x, cab.x, 1.0f);
    EXPECT_NEAR(CratePos().z, cab.z, 1.0f);
    Hold(Hook + "IpUzat", 3.0);  // lowered onto it
    EXPECT_GT(CratePos().y - 0.9f, cab.y + 0.5f) << "the crate's bottom rests on the cab's roof";
}

TEST_F(FirstLift, HookCameraTakesTheViewAndGivesItBack) {
    Start();
    OverTheCrate(true);
    eng::Camera* orbit = eng::Camera::Main(run.rt());
    ASSERT_NE(orbit, nullptr);
    Hold(Hook + "HookCamButton", 0.1);
    eng::Camera* shown = eng::Camera::Main(run.rt());
    ASSERT_NE(shown, orbit);
    EXPECT_EQ(shown->gameObject().name, "HookCam");
    EXPECT_GT(eng::Dot(shown->transform().forward(), eng::Dir::Up * -1.0f), 0.5f) << "looking down at the hook";
    Hold(Hook + "HookCamButton", 0.1);
    EXPECT_EQ(eng::Camera::Main(run.rt()), orbit);
}

TEST_F(FirstLift, WarningRisesClearOfTheClockAndStaysLongEnoughToRead) {
    Start();
    Hold(L + "LevelUI/Helper/Close", 0.1);
    Hold(Canvas + "Power", 0.1);
    Hold(Hook + "Sistemac", 0.1);
    // The slewing keys with the cabin down: the crane refuses and says why.
    run.input().PressKey(eng::Key::LeftControl);
    run.input().PressKey(eng::Key::LeftArrow);
    run.Simulate(2.5);  // the panel slides all the way up in about 2.3 s
    const eng::Text& text = *run.rt().Find(Canvas + "Warnings/PanelInfo/PanelInfoText")->GetComponent<eng::Text>();
    EXPECT_EQ(text.text, "LIFT THE CABIN BEFORE TURNING THE CRANE");
    run.input().ReleaseKey(eng::Key::LeftArrow);
    run.input().ReleaseKey(eng::Key::LeftControl);
    run.Simulate(1.5);
    EXPECT_FALSE(text.text.empty()) << "still there 1.5 s after the key went up: it sinks as slowly as it rose";
    const eng::ScreenRect panel = run.ui().ScreenRectOf(*run.rt().Find(Canvas + "Warnings/PanelInfo"));
    const eng::ScreenRect clock = run.ui().ScreenRectOf(*run.rt().Find("UI/Clock"));
    EXPECT_LT(panel.y + panel.height, clock.y) << "below the clock";
    run.Simulate(3.0);
    EXPECT_TRUE(text.text.empty()) << "and gone in the end";
}

// The newcomer's run: only pointer events where the screen shows the controls, no paths, no keys.
TEST(FirstLiftByTouch, PointerOnlyScriptWinsTheLevel) {
    LevelRun run("first_lift_touch");
    eng::Log::BeginCapture();
    ASSERT_TRUE(run.Start("dozer", 4, "assets/scripts/level4-touch.txt")) << run.error;
    run.store().SetInt("TruckLevelNum", 5);
    run.Simulate(31.0);
    EXPECT_GT(run.ui().insetTop(), 0.0f) << "played with the top banner over the level";
    run.Simulate(30);
    EXPECT_TRUE(run.rt().QuitRequested());
    EXPECT_TRUE(eng::Log::CapturedContains("Level Tamamlandı"));
    EXPECT_TRUE(eng::Log::CapturedContains("Kargo Bırakıldı1"));
    EXPECT_EQ(run.store().GetInt("TruckLevelID"), 5) << "DEVAM went on to level 5";
    eng::Log::EndCapture();
}

}  // namespace
}  // namespace levels
