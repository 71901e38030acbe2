/*
 * Tests which camera counts as the main one, how viewport, screen and world points convert into
 * each other, and how the render settings clamp and keep their values. The camera tests share a
 * Runtime with the settings registered as a service, so a change to the settings shows in the
 * camera's results. The last tests build a Renderer that is never opened or fails to open, and
 * expect the simulation to go on without it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/core.h"
#include "platform/render/render.h"
#include "tests/support/quiet_log.h"

using namespace eng;

namespace {

class CameraMath : public ::testing::Test {
protected:
    void SetUp() override {
        rt.SetService<RenderSettings>(&settings);
        auto& o = rt.CreateObject("Main Camera");
        o.tag = "MainCamera";
        // Off the origin, so that a conversion which leaves out the camera position gives a wrong
        // answer.
        o.transform().SetPosition({1, 2, -5});
        cam = &o.AddComponent<Camera>();
    }
    Runtime rt;
    RenderSettings settings;
    Camera* cam = nullptr;
};

TEST_F(CameraMath, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(rt), cam);
    // This one has no tag, so it neither replaces the tagged camera nor stands in once that one is
    // disabled: the result is then null.
    rt.CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(rt), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(rt), nullptr);
}

TEST_F(CameraMath, HigherDepthMainCameraTakesOverWhileEnabled) {
    auto& o = rt.CreateObject("Hook Camera");
    o.tag = "MainCamera";
    auto& hookCam = o.AddComponent<Camera>();
    hookCam.depth = 1;
    EXPECT_EQ(Camera::Main(rt), &hookCam);
    hookCam.SetEnabled(false);
    EXPECT_EQ(Camera::Main(rt), cam) << "back to the lower one";
    // Enabled again before the depth drops, so that the last check turns on depth alone.
    hookCam.SetEnabled(true);
    hookCam.depth = -1;
    EXPECT_EQ(Camera::Main(rt), cam);
}

TEST_F(CameraMath, CentreRayLooksAlongTheCameraForward) {
    cam->transform().SetRotation(Euler(0, 30, 0));
    Ray r = cam->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(Distance(r.origin, cam->transform().position()), cam->nearClipPlane, 1e-3f);
    EXPECT_NEAR(Dot(r.direction, cam->transform().forward()), 1.0f, 1e-5f);
}

struct ViewportCase {
    Vec2 viewport;
    Vec3 sign;  // expected sign of the ray in the camera's right, up, forward
};

TEST_F(CameraMath, ViewportCornersPointRightUpAndForwardAsExpected) {
    // Each case is the middle of an edge: x 1 is the right edge and y 1 the top, so viewport y
    // grows upward.
    const ViewportCase cases[] = {{{1, 0.5f}, {1, 0, 1}}, {{0, 0.5f}, {-1, 0, 1}}, {{0.5f, 1}, {0, 1, 1}}, {{0.5f, 0}, {0, -1, 1}}};
    for (const auto& c : cases) {
        Ray r = cam->ViewportPointToRay(c.viewport);
        Vec3 local = cam->transform().InverseTransformDirection(r.direction);
        for (int i = 0; i < 3; ++i) {
            // A sign of 0 asks for a component near zero; otherwise the product is positive when
            // the signs agree, as with a negative x times -1 at the left edge.
            if (c.sign[i] == 0)
                EXPECT_NEAR(local[i], 0.0f, 1e-4f);
            else
                EXPECT_GT(local[i] * c.sign[i], 0.1f);
        }
    }
}

TEST_F(CameraMath, WorldToScreenPointInvertsTheRay) {
    cam->transform().LookAt({0, 0, 3});
    for (Vec2 px : {Vec2{100, 80}, Vec2{640, 360}, Vec2{1200, 700}}) {
        Ray r = cam->ScreenPointToRay(px);
        Vec3 world = r.GetPoint(12.0f);
        Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
        EXPECT_GT(back.z, 0);
    }
    // One unit behind the camera: the negative z is what marks such a point.
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0);
}

TEST_F(CameraMath, ScreenSizeComesFromTheSettings) {
    settings.screenSize = {2400, 1080};
    EXPECT_FLOAT_EQ(cam->aspect(), 2400.0f / 1080.0f);
    // A point straight ahead lands on the middle column, 2400 / 2 = 1200.
    EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 5.0f).x, 1200, 0.05f);
}

TEST(RenderSettingsTest, QualityClampsAndSkyPresetsDiffer) {
    RenderSettings s;
    EXPECT_EQ(s.QualityLevel(), 2);
    EXPECT_TRUE(s.Quality().shadows);
    // Levels run from 0 to 2: 7 becomes 2 and, further down, -3 becomes 0.
    s.SetQualityLevel(7);
    EXPECT_EQ(s.QualityLevel(), 2);
    int v = s.ExpensiveVersion();
    s.SetQualityLevel(0, false);
    EXPECT_EQ(s.QualityLevel(), 0);
    EXPECT_FALSE(s.Quality().shadows);
    EXPECT_EQ(s.ExpensiveVersion(), v);
    // The level is 0 already, yet the version must rise; the call with false above left it alone.
    s.SetQualityLevel(-3);
    EXPECT_EQ(s.QualityLevel(), 0);
    EXPECT_GT(s.ExpensiveVersion(), v);
    auto sky0 = s.skybox;
    s.SetSky(2);
    EXPECT_NE(s.skybox->GetColor("_SkyColor"), sky0->GetColor("_SkyColor"));
    auto sky2 = s.skybox;
    s.SetSky(5);
    EXPECT_EQ(s.skybox, sky2);
}

TEST(RenderSettingsTest, CursorPictureAndLock) {
    RenderSettings s;
    auto pic = Texture::Solid(Colors::Yellow, 16, 16);
    s.SetCursor(pic, {3, 4}, CursorMode::ForceSoftware);
    s.SetCursorLock(CursorLockMode::Locked);
    s.SetCursorVisible(false);
    EXPECT_EQ(s.cursor().picture, pic);
    EXPECT_EQ(s.cursor().hotSpot, Vec2(3, 4));
    EXPECT_EQ(s.cursor().lockState, CursorLockMode::Locked);
    EXPECT_FALSE(s.cursor().visible);
    s.SetCursor(nullptr, {0, 0});
    EXPECT_EQ(s.cursor().picture, nullptr);
}

TEST(RendererHeadless, FramesRunWithNoContext) {
    Runtime rt;
    Renderer r(rt);  // never opened
    rt.CreateObject("Box").AddComponent<MeshRenderer>();
    rt.Simulate(0.1);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.ReadPixels(px, w, h));
    EXPECT_FALSE(r.SaveScreenshot("/nonexistent/shot.png"));
}

}  // namespace

namespace {

TEST(RendererHeadless, NoVideoAtAllLogsOnceAndFramesStillRun) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied, because a later setenv may overwrite the text that getenv points to.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    test_support::QuietLog quiet;
    Runtime rt;
    Renderer r(rt);
    RendererOptions o;  // a window, which cannot be had
    EXPECT_FALSE(r.Open(o));
    rt.Simulate(0.1);
    EXPECT_EQ(Log::CapturedCount("drawing is off"), 1);
    // The environment belongs to the whole process, so later tests need it back; a variable that
    // was unset is removed, not set to an empty string.
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
