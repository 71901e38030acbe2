// The machine levels' orbit camera: the target named by the switcher's canvases,
// the free cursor on the switcher's keys, and a frame with no target.

#include "game/control/camera_zelk.h"
#include "game/control/menu_scene_sym.h"
#include "platform/ui/ui.h"
#include "tests/game/control/control_fixture.h"

using namespace control;

using namespace eng;
using namespace controltest;

namespace {

// An orbit camera wired to the level's switcher. The tests turn the switcher's canvases on and off
// or hold its keys, run a frame, and read the result from the camera's position, its orbit values
// and the shared cursor settings.
class ZelkCamScene : public ControlScene {
protected:
    ZelkCamScene() {
        // The camera changes the cursor through this service, so the tests can read the outcome
        // from the settings member.
        rt.SetService<RenderSettings>(&settings);
        start = &rt.CreateObject("Start").transform();
        crane = &rt.CreateObject("Crane").transform();
        truck = &rt.CreateObject("Truck").transform();
        // The three places lie 20 apart, so the orbited point alone tells which target is in use.
        start->SetPosition({0, 0, 0});
        crane->SetPosition({20, 0, 0});
        truck->SetPosition({-20, 0, 0});
        GameObject& ui = rt.CreateObject("UI");
        canvasCrane = &ui.CreateChild("CraneCanvas").AddComponent<Canvas>();
        canvasTruck = &ui.CreateChild("TruckCanvas").AddComponent<Canvas>();
        // With both canvases off the camera begins at its start position, until a test enables
        // one.
        canvasCrane->SetEnabled(false);
        canvasTruck->SetEnabled(false);
        sw = &rt.CreateObject("Switcher").AddComponent<MenuSceneSym>();
        sw->canvasCompact = canvasCrane;
        sw->canvasTruck = canvasTruck;
        sw->onMouse = Key::M;
        sw->onMenu = Key::Escape;

        cam = &rt.CreateObject("Camera").AddComponent<CameraZelk>();
        cam->zelkCraneCompact = crane;
        cam->ZelkTruck = truck;
        cam->startPositionCam = start;
        cam->menuScript = sw;
        // Picture, mode and hot spot are all given, so a test can tell the custom cursor from the
        // plain one that follows a release.
        cam->cursorT = AssetRef<Texture>(Texture::Solid(Colors::Red, 16, 16));
        cam->cursorM = int(CursorMode::ForceSoftware);
        cam->hotSpot = {3, 4};
        // The cursor begins hidden and locked, otherwise freeing it would change nothing that a
        // test could see.
        settings.SetCursorVisible(false);
        settings.SetCursorLock(CursorLockMode::Locked);
    }
    /// The point the camera orbits: at pitch and yaw 0 it stands `distance` behind it.
    Vec3 Orbited() const { return cam->transform().position() + Vec3(0, 0, cam->orbit.distance); }

    RenderSettings settings;
    Transform *start, *crane, *truck;
    Canvas *canvasCrane, *canvasTruck;
    MenuSceneSym* sw;
    CameraZelk* cam;
};

struct TargetCase {
    bool craneCanvas, truckCanvas;
    Vec3 orbited;
};
class ZelkCamTarget : public ZelkCamScene, public ::testing::WithParamInterface<TargetCase> {};

// The first frame runs with both canvases off, so each case also covers a change of target during
// play. The camera has to be at the new target after one frame, without easing.
TEST_P(ZelkCamTarget, EnabledCanvasNamesTheTarget) {
    const TargetCase& c = GetParam();
    rt.Frame(kDt);
    canvasCrane->SetEnabled(c.craneCanvas);
    canvasTruck->SetEnabled(c.truckCanvas);
    rt.Frame(kDt);
    EXPECT_NEAR(Distance(Orbited(), c.orbited), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ZelkCam, ZelkCamTarget,
                         ::testing::Values(TargetCase{false, false, {0, 0, 0}},   // start position
                                           TargetCase{true, false, {20, 0, 0}},   // crane
                                           TargetCase{false, true, {-20, 0, 0}},  // truck
                                           TargetCase{true, true, {20, 0, 0}}));  // the crane wins

}  // namespace

using ZelkCamTest = ZelkCamScene;

// The truck is moved after its canvas goes off. Ending at -30, not at -20 or at the start
// position, shows that the camera keeps following the machine itself and not a remembered point.
TEST_F(ZelkCamTest, TargetStaysOnTheLastMachineWhenNoCanvasIsOn) {
    canvasTruck->SetEnabled(true);
    rt.Frame(kDt);
    canvasTruck->SetEnabled(false);
    truck->SetPosition({-30, 0, 0});
    rt.Frame(kDt);
    EXPECT_NEAR(Distance(Orbited(), Vec3(-30, 0, 0)), 0.0f, 1e-4f);
}

// ifDownKey_Bool is false while the key is held. Holding also sets the orbit speed to 0, so mouse
// motion no longer turns the camera, and the release has to bring back both speeds and the plain
// cursor.
TEST_F(ZelkCamTest, CursorKeyFreesTheCursorAndStopsTheOrbitWhileHeld) {
    rt.Frame(kDt);
    input.PressKey(Key::M);
    rt.Frame(kDt);
    EXPECT_FALSE(cam->ifDownKey_Bool);
    EXPECT_FLOAT_EQ(cam->orbit.xSpeed, 0.0f);
    const CursorState& cur = settings.cursor();
    EXPECT_TRUE(cur.visible);
    EXPECT_EQ(cur.lockState, CursorLockMode::None);
    EXPECT_EQ(cur.picture, cam->cursorT.shared());
    EXPECT_EQ(cur.hotSpot, Vec2(3, 4));
    EXPECT_EQ(cur.mode, CursorMode::ForceSoftware);

    input.AddMouseMotion(50, 50);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->orbit.x, 0.0f);  // the camera keeps its place

    input.ReleaseKey(Key::M);
    rt.Frame(kDt);
    EXPECT_TRUE(cam->ifDownKey_Bool);
    EXPECT_FLOAT_EQ(cam->orbit.xSpeed, 250.0f);
    EXPECT_FLOAT_EQ(cam->orbit.ySpeed, 120.0f);
    EXPECT_EQ(settings.cursor().picture, nullptr);
    EXPECT_EQ(settings.cursor().hotSpot, Vec2(0, 0));
}

// The release of either key restores the camera, without regard to the other one still being down.
// Speed 250 is back as well: 1.0 on the axis turns the view by 250 * 0.02 = 5 degrees.
TEST_F(ZelkCamTest, ReleasingTheMenuKeyWhileTheCursorKeyIsHeldTurnsTheCameraAgain) {
    rt.Frame(kDt);
    input.PressKey(Key::M);
    rt.Frame(kDt);
    input.PressKey(Key::Escape);
    rt.Frame(kDt);
    input.ReleaseKey(Key::Escape);
    rt.Frame(kDt);
    EXPECT_EQ(settings.cursor().picture, nullptr);  // the picture of the cursor key is gone
    input.AddMouseMotion(10, 0);  // 1.0 of "Mouse X"
    rt.Frame(kDt);
    EXPECT_NEAR(cam->orbit.x, 5.0f, 1e-4f);
}

// Only the placing of the camera depends on a target, so its position stays exactly as set. The
// motion and the key arrive in the same frame and the angle still reaches 5, which means that the
// key's stop takes hold after that frame's turn.
TEST_F(ZelkCamTest, WithoutTargetAnglesZoomAndKeysStillRun) {
    cam->startPositionCam = Ref<Transform>();
    cam->transform().SetPosition({7, 7, 7});
    rt.Frame(kDt);
    input.AddMouseMotion(10, 0);
    input.AddScroll(1);
    input.PressKey(Key::M);
    rt.Frame(kDt);
    EXPECT_EQ(cam->transform().position(), Vec3(7, 7, 7));
    EXPECT_NEAR(cam->orbit.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->orbit.distance, 5.0f);
    EXPECT_FALSE(cam->ifDownKey_Bool);
    EXPECT_EQ(cam->target(), nullptr);
}

// Moving the mouse down raises the pitch, here far past the upper limit of 85. The excess is not
// stored: the next 1.0 upward takes 120 * 0.02 = 2.4 off the limit itself and gives 82.6.
TEST_F(ZelkCamTest, PitchStaysWithinItsLimits) {
    rt.Frame(kDt);
    input.AddMouseMotion(0, -1000);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->orbit.y, 85.0f);
    input.AddMouseMotion(0, 10);  // +1.0 of "Mouse Y"
    rt.Frame(kDt);
    EXPECT_NEAR(cam->orbit.y, 82.6f, 1e-4f);
}
