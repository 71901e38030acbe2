/*
 * Checks the rotation and scalar helpers against results worked out by hand. Angles are in
 * degrees, and most rotations are checked by where they send a direction, or by the angle between
 * two quaternions, since different Euler angles can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

using namespace eng;

namespace {
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Math, PositiveYawTurnsForwardTowardRight) {
    ExpectVec(Euler(0, 90, 0) * Dir::Forward, Dir::Right);
    // Positive pitch tips the nose down, positive roll turns +X toward +Y.
    ExpectVec(Euler(90, 0, 0) * Dir::Forward, {0, -1, 0});
    ExpectVec(Euler(0, 0, 90) * Dir::Right, Dir::Up);
}

TEST(Math, EulerAppliesZThenXThenY) {
    // A product of quaternions applies its rightmost factor first, so this is roll, then pitch,
    // then yaw. Euler takes the same angles by axis, as x = 20, y = 30, z = 10.
    Quat composed = AngleAxis(30, Dir::Up) * AngleAxis(20, Dir::Right) * AngleAxis(10, Dir::Forward);
    Quat e = Euler(20, 30, 10);
    EXPECT_LT(AngleBetween(composed, e), 1e-3f);
}

struct EulerCase {
    Vec3 in;
    Vec3 out;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
    auto c = GetParam();
    // Angles come back in 0 to 360, so -10 is expected as 350. The tolerance is looser than the
    // default because the values are degrees, not unit lengths.
    ExpectVec(EulerAngles(Euler(c.in)), c.out, 2e-3f);
}
INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, 0, 0}, {350, 0, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{45, 190, 5}, {45, 190, 5}},
                                           EulerCase{{0, 0, 359}, {0, 0, 359}}));

// At a pitch of 90 degrees yaw and roll turn about the same line, so the angles read back need not
// be 30 and 20. Only the rotation they rebuild is compared.
TEST(Math, EulerAtGimbalLockStillRebuildsTheRotation) {
    Quat q = Euler(90, 30, 20);
    EXPECT_LT(AngleBetween(Euler(EulerAngles(q)), q), 0.05f);
}

TEST(Math, TurnAboutAPivot) {
    // A point 2 m in front of a pivot at (1,0,1), turned 90 degrees about +Y, lands 2 m to its right.
    ExpectVec(RotatePointAbout({1, 0, 3}, {1, 0, 1}, Dir::Up, 90), {3, 0, 1});
    // The offset from the pivot is (0, 0, 2). Turned by -90 it becomes (-2, 0, 0), and adding the
    // pivot gives (-1, 0, 1).
    ExpectVec(RotatePointAbout({1, 0, 3}, {1, 0, 1}, Dir::Up, -90), {-1, 0, 1});
    ExpectVec(RotatePointAbout({0, 1, 0}, {0, 0, 0}, Dir::Right, 90), {0, 0, 1});
}

TEST(Math, LookRotationStraightDownWithHorizontalUpHint) {
    Quat q = LookRotation({0, -1, 0}, {0, 0, 1});
    ExpectVec(q * Dir::Forward, {0, -1, 0});
    ExpectVec(q * Dir::Up, {0, 0, 1});
    ExpectVec(q * Dir::Right, {1, 0, 0});
    // This pose is at gimbal lock too, and here the reading must settle on zero yaw and roll.
    ExpectVec(EulerAngles(q), {90, 0, 0}, 1e-2f);
}

TEST(Math, LookRotationWithUpParallelToForwardStaysValid) {
    Quat q = LookRotation({0, 1, 0}, {0, 1, 0});
    ExpectVec(q * Dir::Forward, {0, 1, 0});
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // A zero direction has nothing to face, and the identity is expected instead of NaNs from
    // normalising it.
    EXPECT_LT(AngleBetween(LookRotation({0, 0, 0}), QuatIdentity()), 1e-4f);
}

TEST(Math, NlerpTakesTheShortWayAndClamps) {
    Quat a = Euler(0, 10, 0), b = Euler(0, 350, 0);
    // 10 and 350 are 20 degrees apart across zero, so halfway is 0; the long way round would give
    // 180.
    ExpectVec(EulerAngles(Nlerp(a, b, 0.5f)), {0, 0, 0}, 1e-2f);
    EXPECT_LT(AngleBetween(Nlerp(a, b, 2.0f), b), 1e-3f);
    EXPECT_LT(AngleBetween(Nlerp(a, b, -1.0f), a), 1e-3f);
}

TEST(Math, RotateSelfAndWorldDiffer) {
    Quat yaw = Euler(0, 90, 0);
    // Pitching in own axes after a yaw tips the nose down along world +X.
    ExpectVec(RotateSelf(yaw, {90, 0, 0}) * Dir::Forward, {0, -1, 0});
    // After the yaw the object's own Z points along world +X, and a quarter turn about that takes
    // up to +Z.
    ExpectVec(RotateSelf(yaw, {0, 0, 90}) * Dir::Up, {0, 0, 1});
    // Rolling about the world +Z after the yaw turns the nose (+X) toward +Y.
    ExpectVec(RotateWorld(yaw, {0, 0, 90}) * Dir::Forward, {0, 1, 0});
}

struct ScalarCase {
    const char* what;
    float got, want;
};
// Approach covers a share of the gap, 2 + (10 - 2) * 0.25 = 4, while MoveToward takes a fixed step
// and stops at the target. Repeat wraps into the range, so 725 becomes 5 and -1 becomes 359.
TEST(Math, ScalarHelpersOnWorkedNumbers) {
    const ScalarCase cases[] = {
        {"move toward, far", MoveToward(0.0f, 10.0f, 3.0f), 3.0f},
        {"move toward, lands", MoveToward(9.0f, 10.0f, 3.0f), 10.0f},
        {"move toward, down", MoveToward(0.0f, -10.0f, 2.5f), -2.5f},
        {"approach", Approach(2.0f, 10.0f, 0.25f), 4.0f},
        {"approach, t clamped", Approach(2.0f, 10.0f, 3.0f), 10.0f},
        {"approach, t below 0", Approach(2.0f, 10.0f, -1.0f), 2.0f},
        {"clamp", Clamp(7.0f, 0.0f, 5.0f), 5.0f},
        {"repeat negative", Repeat(-1.0f, 360.0f), 359.0f},
        {"repeat over", Repeat(725.0f, 360.0f), 5.0f},
        {"delta angle across zero", DeltaAngle(350.0f, 10.0f), 20.0f},
        {"delta angle back", DeltaAngle(10.0f, 350.0f), -20.0f},
        {"signed 180", SignedAngle180(270.0f), -90.0f},
        {"gamma of 0.5", LinearToGamma(0.5f), 0.7353569f},
        {"gamma of 1", LinearToGamma(1.0f), 1.0f},
        {"gamma of 0", LinearToGamma(0.0f), 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-3f) << c.what;
}

TEST(Math, MoveTowardVectorLandsOnTarget) {
    // The distance is 5, so a step of 2.5 goes half way. A step of 5 or more must land on the
    // target without passing it.
    ExpectVec(MoveToward(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2.0f, 0});
    ExpectVec(MoveToward(Vec3(0), Vec3(3, 4, 0), 5.0f), {3, 4, 0});
    ExpectVec(MoveToward(Vec3(0), Vec3(3, 4, 0), 50.0f), {3, 4, 0});
}
