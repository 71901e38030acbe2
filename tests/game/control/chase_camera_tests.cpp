// The chase camera: where it stands behind its target, how it eases after a move
// or a turn (the same at any frame rate), and retargeting.

#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "platform/services/chase_camera.h"

using namespace eng;

namespace {

// A car at the origin and a camera 10 behind and 4 above it. Tests move the car, run frames, and
// read either the camera's position or the eased point and heading it follows.
class ChaseScene : public ::testing::Test {
protected:
    ChaseScene() {
        car = &rt.CreateObject("Car").transform();
        cam = &rt.CreateObject("Cam").AddComponent<ChaseCamera>();
        cam->target = car;
        cam->distance = 10;
        cam->height = 4;
        cam->pitch = 15;
    }
    Vec3 CamPos() const { return cam->transform().position(); }

    Runtime rt;
    Transform* car;
    ChaseCamera* cam;
};

}  // namespace

using ChaseCameraTest = ChaseScene;

// Facing +X, the car has its back toward -X, so the camera belongs at (-5, 5, 2). It must be there
// in the first frame, as there is no earlier place to ease from.
TEST_F(ChaseCameraTest, StandsBehindAndAboveTheTargetTiltedDown) {
    car->SetPosition({5, 1, 2});
    car->SetRotation(Euler(0, 90, 0));  // facing +X
    rt.Frame(0.02);
    EXPECT_NEAR(Distance(CamPos(), Vec3(5 - 10, 1 + 4, 2)), 0.0f, 1e-4f);
    Vec3 f = cam->transform().forward();
    EXPECT_NEAR(f.y, -std::sin(15 * kDeg2Rad), 1e-5f);
    EXPECT_NEAR(f.x, std::cos(15 * kDeg2Rad), 1e-5f);
}

// Easing applies to the target's motion, not to the settings: a new distance or height shows in
// full one frame later.
TEST_F(ChaseCameraTest, SettingsTakeEffectAtOnce) {
    rt.Frame(0.02);
    cam->distance = 30;
    cam->height = 1;
    rt.Frame(0.02);
    EXPECT_NEAR(Distance(CamPos(), Vec3(0, 1, -30)), 0.0f, 1e-4f);
}

TEST_F(ChaseCameraTest, MoveOfTheTargetIsFollowedSmoothly) {
    rt.Frame(0.02);
    car->SetPosition({0, 0, 20});
    // One short frame must cover some of the 20 units, but less than half of them.
    rt.Frame(0.02);
    float z = cam->followedPoint().z;
    EXPECT_GT(z, 0.0f);
    EXPECT_LT(z, 20.0f * 0.5f);
    rt.Simulate(3.0);
    EXPECT_NEAR(cam->followedPoint().z, 20.0f, 1e-3f);
}

struct RateCase {
    double dt;
};
class ChaseFrameRate : public ChaseScene, public ::testing::WithParamInterface<RateCase> {};

// 0.48 s divides evenly into 48, 24 or 12 steps, so all rates stop at the same time. With rate 4
// the covered part is 1 - exp(-1.92), about 0.853, which puts the followed point near 8.53.
TEST_P(ChaseFrameRate, EasingAfterHalfASecondDoesNotDependOnTheFrameRate) {
    cam->followRate = 4;
    // Lets the camera settle on the car first. Otherwise the later move would count as the initial
    // placing and would not be eased.
    rt.Frame(GetParam().dt);
    car->SetPosition({0, 0, 10});
    rt.Simulate(0.48, GetParam().dt);
    // 1 - exp(-4 x 0.48) of the gap is covered.
    EXPECT_NEAR(cam->followedPoint().z, 10.0f * (1.0f - std::exp(-4.0f * 0.48f)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Chase, ChaseFrameRate, ::testing::Values(RateCase{0.01}, RateCase{0.02}, RateCase{0.04}));

// From 350 to 10 the short way is 20 degrees through 0. Each frame is checked because a turn the
// long way, through 180, would end at the same heading.
TEST_F(ChaseCameraTest, HeadingTurnsTheShortWayRound) {
    car->SetRotation(Euler(0, 350, 0));
    rt.Frame(0.02);
    car->SetRotation(Euler(0, 10, 0));
    for (int i = 0; i < 10; ++i) {
        rt.Frame(0.02);
        float h = cam->followedHeading();
        EXPECT_TRUE(h > 340.0f || h < 10.5f) << h;
    }
    rt.Simulate(5.0);
    // DeltaAngle compares across the wrap, so 9.99 and 10.01 are equally close.
    EXPECT_NEAR(DeltaAngle(cam->followedHeading(), 10.0f), 0.0f, 1e-2f);
}

// A change of target is not eased, unlike a move of the same target: the 100 units are crossed in
// one frame.
TEST_F(ChaseCameraTest, NewTargetIsTakenAtOnce) {
    rt.Frame(0.02);
    Transform& other = rt.CreateObject("Crane").transform();
    other.SetPosition({100, 0, 0});
    cam->target = &other;
    rt.Frame(0.02);
    EXPECT_NEAR(Distance(CamPos(), Vec3(100, 4, -10)), 0.0f, 1e-4f);
}

// The comparison is exact, since without a target the camera's position must not be written at
// all.
TEST_F(ChaseCameraTest, WithoutTargetTheCameraStaysPut) {
    cam->target = Ref<Transform>();
    cam->transform().SetPosition({3, 3, 3});
    rt.Simulate(0.2);
    EXPECT_EQ(CamPos(), Vec3(3, 3, 3));
}
