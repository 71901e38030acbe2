// The plain orbit camera: pitch limits, yaw, placement behind the target, zoom by
// scroll steps without limits, and the right Shift pause.

#include "game/control/camera_orbit_ex.h"
#include "tests/game/control/control_fixture.h"

using namespace control;

using namespace eng;
using namespace controltest;

namespace {

class OrbitScene : public ControlScene {
protected:
    OrbitScene() {
        target = &rt.CreateObject("Car").transform();
        target->SetPosition({10, 1, -5});
        cam = &rt.CreateObject("Camera").AddComponent<CameraOrbitEx>();
        cam->target_Car = target;
    }
    /// One frame with this much "Mouse X" / "Mouse Y" (axis units).
    void Drag(float axisX, float axisY) {
        input.AddMouseMotion(axisX / input.mouseScale, axisY / input.mouseScale);
        rt.Frame(kDt);
    }
    void Scroll(float notches) {
        input.AddScroll(notches);
        rt.Frame(kDt);
    }
    Transform& camT() { return cam->transform(); }

    Transform* target;
    CameraOrbitEx* cam;
};

struct PitchCase {
    float startAxisY;  // drag that sets the starting pitch
    float axisY;
    float expected;
};
class OrbitPitch : public OrbitScene, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OrbitPitch, PitchMovesByGainTimesStepAndStaysWithinLimits) {
    const PitchCase& c = GetParam();
    Drag(0, c.startAxisY);
    Drag(0, c.axisY);
    EXPECT_NEAR(cam->orbit.y, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Orbit, OrbitPitch,
                         ::testing::Values(PitchCase{-100, -1.0f, 85.0f},  // at the top limit, stays
                                           PitchCase{-100, 1.0f, 82.6f},   // 120 x 0.02 x 1.0 down
                                           PitchCase{100, 1.0f, -30.0f},   // at the bottom limit
                                           PitchCase{100, -1.0f, -27.6f},
                                           PitchCase{0, -0.5f, 1.2f}));

}  // namespace

using OrbitCamTest = OrbitScene;

TEST_F(OrbitCamTest, StartsSixBehindTheTargetLookingAtIt) {
    rt.Frame(kDt);
    EXPECT_NEAR(Distance(camT().position(), target->position() + Vec3(0, 0, -6)), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(camT().forward(), Dir::Forward), 0.0f, 1e-5f);
}

TEST_F(OrbitCamTest, YawAndPitchPlaceTheCameraOnTheSphere) {
    Drag(18.0f, 0);    // 18 x 250 x 0.02 = 90 degrees of yaw
    Drag(0, -12.5f);   // 12.5 x 120 x 0.02 = 30 degrees of pitch
    EXPECT_NEAR(cam->orbit.x, 90.0f, 1e-3f);
    EXPECT_NEAR(cam->orbit.y, 30.0f, 1e-3f);
    Vec3 offset = camT().position() - target->position();
    EXPECT_NEAR(offset.x, -6 * std::cos(30 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(offset.y, 6 * std::sin(30 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-3f);
    EXPECT_NEAR(Distance(camT().forward(), -Normalize(offset)), 0.0f, 1e-4f);
}

TEST_F(OrbitCamTest, TurnDoesNotScaleWithFrameTime) {
    input.AddMouseMotion(1.0f / input.mouseScale, 0);
    rt.Frame(0.1);
    EXPECT_NEAR(cam->orbit.x, 5.0f, 1e-4f);
}

TEST_F(OrbitCamTest, TenScrollStepsFromSixReachMinusFourInFrontOfTheTarget) {
    for (int i = 0; i < 10; ++i) Scroll(1);
    EXPECT_FLOAT_EQ(cam->orbit.distance, -4.0f);
    // The last step was placed with the previous distance; the new one shows a frame later.
    EXPECT_NEAR(Distance(camT().position(), target->position() + Vec3(0, 0, -(-3.0f))), 0.0f, 1e-4f);
    rt.Frame(kDt);
    EXPECT_NEAR(Distance(camT().position(), target->position() + Vec3(0, 0, 4)), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(camT().forward(), Dir::Forward), 0.0f, 1e-5f);  // facing away
    Scroll(-1);
    EXPECT_FLOAT_EQ(cam->orbit.distance, -3.0f);
}

TEST_F(OrbitCamTest, RightShiftPausesTheOrbitUntilReleased) {
    input.PressKey(Key::RightShift);
    Drag(1.0f, 0);  // the key is read after this frame's turn
    EXPECT_NEAR(cam->orbit.x, 5.0f, 1e-4f);
    Drag(1.0f, -1.0f);
    Drag(1.0f, -1.0f);
    EXPECT_NEAR(cam->orbit.x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->orbit.y, 0.0f);
    EXPECT_FLOAT_EQ(cam->orbit.xSpeed, 0.0f);
    input.ReleaseKey(Key::RightShift);
    Drag(1.0f, 0);  // still paused while the release is read
    EXPECT_NEAR(cam->orbit.x, 5.0f, 1e-4f);
    Drag(1.0f, 0);
    EXPECT_NEAR(cam->orbit.x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->orbit.ySpeed, 120.0f);
}

TEST_F(OrbitCamTest, WithoutTargetOnlyTheZoomRuns) {
    cam->target_Car = Ref<Transform>();
    camT().SetPosition({1, 2, 3});
    Drag(1.0f, 1.0f);
    Scroll(1);
    EXPECT_EQ(camT().position(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(cam->orbit.x, 0.0f);
    EXPECT_FLOAT_EQ(cam->orbit.distance, 5.0f);
    EXPECT_FALSE(Log::CapturedContains("target_Car"));
}
