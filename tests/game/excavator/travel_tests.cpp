// ExcavatorScript's travel: turns about the track pivots, tread offsets, wheel spins.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/registry.h"
#include "platform/render/render.h"
#include "tests/game/excavator/excavator_rig.h"

using namespace excavator_test;
using eng::Key;
using eng::Vec3;

namespace {

// That is 0.6 degrees, the turn one track's step makes in a frame.
constexpr float kTheta = 30 * kDt;  // degrees per frame at the default rotSpeed

// World yaw in the signed range: left turns are negative, right turns positive.
float Heading(const eng::Transform& t) { return eng::SignedAngle180(t.eulerAngles().y); }
float Rad(float deg) { return deg * eng::kDeg2Rad; }
// The tread offsets are functions of the clock: t × 0.5 cycles, remainder keeping the sign.
float FPlus(double t) { return float(std::fmod(t * 0.5, 1.0)); }
// At t = 3 this gives -0.5, where FPlus gives 0.5. A floor-based wrap would turn the negative
// values positive and would not match.
float FMinus(double t) { return float(std::fmod(-(t * 0.5), 1.0)); }

class Travel : public ::testing::Test {
protected:
    Vec3 Pos() const { return x.root->transform().position(); }
    Vec3 Pivot(const char* name) const { return x.T(name).position(); }
    // Recovers the angle from half-angle terms: a spin of 40 degrees has z = sin 20 and w = cos
    // 20, so twice the arctangent gives 40. This holds only for a pure turn about local forward,
    // and spins beyond 180 degrees wrap.
    float SpinAboutForward(const char* wheel) const {
        eng::Quat q = x.T(wheel).localRotation();
        return eng::SignedAngle180(2 * std::atan2(q.z, q.w) * eng::kRad2Deg);
    }
    ExcavatorRig x;
};

TEST_F(Travel, ForwardIsAPureTranslationAboutTwoPivots) {
    x.ex->ileriac();
    x.Frame();
    // Two equal, opposite turns about points 2.4 apart: no turn left, gauge × (cos θ - 1, 0, sin θ) moved.
    EXPECT_NEAR(Heading(x.root->transform()), 0, 1e-4);
    EXPECT_NEAR(Pos().z, kGauge * std::sin(Rad(kTheta)), 1e-5);
    EXPECT_NEAR(Pos().x, kGauge * (std::cos(Rad(kTheta)) - 1), 1e-5);
    EXPECT_NEAR(Pos().y, 0, 1e-6);
    // Makes 50 frames together with the first one: 50 × 0.0251 is about 1.257.
    x.Simulate(1 - kDt);  // a second: about gauge × 30 degrees in radians
    EXPECT_NEAR(Pos().z, 50 * kGauge * std::sin(Rad(kTheta)), 1e-3);
    EXPECT_NEAR(Heading(x.root->transform()), 0, 1e-3);
    x.ex->ileridur();
    Vec3 stopped = Pos();
    x.Frames(5);
    EXPECT_EQ(Pos(), stopped);
}

// The turns have the opposite signs, so z comes out at about -1.257 with the heading again
// unchanged.
TEST_F(Travel, BackwardReversesForward) {
    x.ex->geriac();
    x.Simulate(1);
    EXPECT_NEAR(Pos().z, -50 * kGauge * std::sin(Rad(kTheta)), 1e-3);
    EXPECT_NEAR(Heading(x.root->transform()), 0, 1e-3);
}

TEST_F(Travel, ForwardAndBackwardTogetherStayNearlyInPlaceWithBothOffsetsBackward) {
    x.ex->ileriac();
    x.ex->geriac();
    x.Simulate(1);
    // Each frame's pair of steps leaves only a sideways drift of 2 × gauge × (cos θ - 1).
    EXPECT_NEAR(Pos().z, 0, 1e-3);
    EXPECT_NEAR(Pos().x, 50 * 2 * kGauge * (std::cos(Rad(kTheta)) - 1), 1e-4);
    // Both steps write the offsets, and the backward one writes last. At t = 1 that gives about
    // -0.5 on both sides.
    EXPECT_FLOAT_EQ(x.ex->offsetL, FMinus(x.rt.time().time));
    EXPECT_FLOAT_EQ(x.ex->offsetR, FMinus(x.rt.time().time));
    EXPECT_LT(x.ex->offsetR, 0);
}

struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    const char* standingPivot;  // nullptr: both tracks move
    float headingAfterOneSecond;
    // False makes no claim about the direction; only true is checked.
    bool forward;  // the machine's origin went forward (+z)
};

class TravelKeys : public Travel, public ::testing::WithParamInterface<KeyCase> {};

// A single moving track turns the machine about the other track's pivot, 50 frames × 0.6 = 30
// degrees in a second. The pivot is read before any key goes down, so that its later place can be
// compared with it.
TEST_P(TravelKeys, DriveModeKeysMoveOneTrackEach) {
    const KeyCase& c = GetParam();
    Vec3 pivot = c.standingPivot ? Pivot(c.standingPivot) : Vec3(0);
    for (Key k : c.keys) x.Press(k);
    x.Simulate(1);
    EXPECT_NEAR(Heading(x.root->transform()), c.headingAfterOneSecond, 0.01f);
    if (c.standingPivot) {
        Vec3 now = Pivot(c.standingPivot);
        EXPECT_NEAR(eng::Distance(now, pivot), 0, 1e-4) << "the standing track's pivot stays put";
    }
    if (c.forward) {
        // Turning 30 degrees about a pivot 1.2 away carries the origin 1.2 × sin 30 = 0.6 forward,
        // just over the bound. Driving straight gives about 1.257.
        EXPECT_GT(Pos().z, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TravelKeys,
    ::testing::Values(KeyCase{"QRightTrackForwardTurnsLeft", {Key::Q}, "Excavator/LeftPivot", -30, true},
                      KeyCase{"ARightTrackBackwardTurnsRight", {Key::A}, "Excavator/LeftPivot", 30, false},
                      KeyCase{"ELeftTrackForwardTurnsRight", {Key::E}, "Excavator/RightPivot", 30, true},
                      KeyCase{"DLeftTrackBackwardTurnsLeft", {Key::D}, "Excavator/RightPivot", -30, false},
                      KeyCase{"QWithEGoesStraight", {Key::Q, Key::E}, nullptr, 0, true},
                      KeyCase{"QWithAHoldsTheRightTrack", {Key::Q, Key::A}, "Excavator/LeftPivot", 0, false},
                      KeyCase{"EWithDHoldsTheLeftTrack", {Key::E, Key::D}, "Excavator/RightPivot", 0, false}),
    CaseName());

// The position is compared exactly, since in this mode the track keys must cause no step at all,
// not merely a small one.
TEST_F(Travel, TrackKeysAreNotReadInArmMode) {
    x.Tap(Key::Tab);
    x.Press(Key::Q);
    x.Press(Key::E);
    x.Simulate(0.5);
    EXPECT_EQ(Pos(), Vec3(0));
    x.ex->ileriac();  // the buttons still drive
    x.Frame();
    EXPECT_GT(Pos().z, 0);
}

// The zero offset shows that opposite keys stop the track before any step is taken. Two steps that
// cancel would also keep the heading, but they would write the clock's value to the offset and
// leave a small drift.
TEST_F(Travel, QAndATogetherLeaveTheRightTreadAlone) {
    x.Press(Key::Q);
    x.Press(Key::A);
    x.Simulate(0.5);
    EXPECT_EQ(x.ex->offsetR, 0);
    EXPECT_EQ(Pos(), Vec3(0));
}

struct PivotCase {
    const char* name;
    const char* press;
    float heading;  // after one second
    bool forwardOffset;
};

class TravelPivot : public Travel, public ::testing::WithParamInterface<PivotCase> {};

// These buttons turn by 10 degrees per second, a third of a track key's rate, and always about the
// right pivot. The right track therefore stands: its offset stays 0 and its front wheel does not
// spin. After one second the left offset is about 0.5 or -0.5.
TEST_P(TravelPivot, TurnButtonsPivotAboutTheRightTrackAndScrollOnlyTheLeftTread) {
    const PivotCase& c = GetParam();
    Vec3 right = Pivot("Excavator/RightPivot");
    eng::FindOperation(*x.ex, c.press)();
    x.Simulate(1);
    EXPECT_NEAR(Heading(x.root->transform()), c.heading, 0.01f);
    EXPECT_NEAR(eng::Distance(Pivot("Excavator/RightPivot"), right), 0, 1e-4);
    EXPECT_EQ(x.ex->offsetR, 0);
    double t = x.rt.time().time;
    EXPECT_FLOAT_EQ(x.ex->offsetL, c.forwardOffset ? FPlus(t) : FMinus(t));
    // Left wheels only, 4 degrees per degree of turn, against the turn's sign.
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelFL"), -4 * c.heading, 0.05f);
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelBL"), -4 * c.heading, 0.05f);
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelFR"), 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, TravelPivot,
                         ::testing::Values(PivotCase{"kodsagTurnsRight", "sagileriac", 10, true},
                                           PivotCase{"kodsolTurnsLeft", "solileriac", -10, false}),
                         CaseName());

// Ten frames turn each side by 6 degrees in opposite directions, so the wheels reach 24 and -24.
// The right track's forward step is a left turn, hence the positive spin on the right.
TEST_F(Travel, ForwardSpinsBothWheelPairsByFourTimesTheTurn) {
    x.ex->ileriac();
    x.Frames(10);
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelFR"), 40 * kTheta, 1e-3);
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelBR"), 40 * kTheta, 1e-3);
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelFL"), -40 * kTheta, 1e-3);
    EXPECT_NEAR(SpinAboutForward("Excavator/WheelBL"), -40 * kTheta, 1e-3);
}

// The offset is computed from the clock and not added up from movement. After 1.5 s of standing,
// the first moving frame jumps to 1.52 × 0.5 = 0.76. At the end t is about 4.62, and -2.31 leaves
// -0.31.
TEST_F(Travel, OffsetsFollowTheClockAndHoldWhileATrackStands) {
    x.Simulate(1.5);  // standing: nothing computed
    EXPECT_EQ(x.ex->offsetR, 0);
    x.Press(Key::Q);
    x.Frame();
    EXPECT_FLOAT_EQ(x.ex->offsetR, FPlus(x.rt.time().time));  // jumps to the clock's value
    x.Release(Key::Q);
    float held = x.ex->offsetR;
    x.Simulate(0.7);
    EXPECT_EQ(x.ex->offsetR, held);
    x.Press(Key::A);
    x.Simulate(2.4);  // past a whole cycle: stays inside (-1, 0]
    EXPECT_FLOAT_EQ(x.ex->offsetR, FMinus(x.rt.time().time));
    EXPECT_GT(x.ex->offsetR, -1);
    EXPECT_LE(x.ex->offsetR, 0);
}

struct UvCase {
    const char* name;
    bool u, v;
    eng::Vec2 left, right;  // in units of the offsets; (9, 9): not written
};

class TreadUv : public Travel, public ::testing::WithParamInterface<UvCase> {};

// Both tracks stand, so the offsets set by hand are not recomputed and reach the materials as they
// are. The 9s reveal whether a write took place.
TEST_P(TreadUv, OffsetTable) {
    const UvCase& c = GetParam();
    x.ex->U = c.u;
    x.ex->V = c.v;
    x.Frame();  // the start step takes the materials
    x.ex->matL->mainTextureOffset = {9, 9};
    x.ex->matR->mainTextureOffset = {9, 9};
    x.ex->offsetL = 0.25f;
    x.ex->offsetR = -0.5f;
    x.Frame();
    // An axis that is off is written as 0, not skipped: {1, 0} with 0.25 expects (0.25, 0). Only
    // with both axes off does the (9, 9) stay.
    auto expect = [](eng::Vec2 unit, float o) { return unit == eng::Vec2(9, 9) ? unit : unit * o; };
    EXPECT_EQ(x.ex->matL->mainTextureOffset, expect(c.left, 0.25f));
    EXPECT_EQ(x.ex->matR->mainTextureOffset, expect(c.right, -0.5f));
    // The tread renderers draw their own instances; the shared material is untouched.
    auto* rend = x.rt.Find("Excavator/TreadsL")->GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(rend->DrawnMaterial(0), x.ex->matL);
    EXPECT_EQ(rend->sharedMaterial()->mainTextureOffset, eng::Vec2(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, TreadUv,
                         ::testing::Values(UvCase{"both", true, true, {1, 1}, {1, 1}},
                                           UvCase{"uOnly", true, false, {1, 0}, {1, 0}},
                                           UvCase{"vOnly", false, true, {0, 1}, {0, 1}},
                                           UvCase{"neither", false, false, {9, 9}, {9, 9}}),
                         CaseName());

// The two flags govern only the write to the material. The left offset still follows the clock,
// about 0.25 at t = 0.5.
TEST_F(Travel, NeitherAxisStillComputesTheOffsets) {
    x.ex->U = x.ex->V = false;
    x.ex->ileriac();
    x.Simulate(0.5);
    EXPECT_FLOAT_EQ(x.ex->offsetL, FPlus(x.rt.time().time));
    EXPECT_EQ(x.ex->matL->mainTextureOffset, eng::Vec2(0));
}

// The missing reference ends the step before anything is moved or any offset written, so no
// half-finished turn is left behind. Three failing frames give one log entry.
TEST_F(Travel, AMissingPivotStopsTheStepForTheFrame) {
    x.ex->leftTread = nullptr;
    x.ex->ileriac();
    x.Frames(3);
    EXPECT_EQ(Pos(), Vec3(0));  // the first turn needs the left pivot
    EXPECT_EQ(x.ex->offsetR, 0);
    EXPECT_EQ(eng::Log::CapturedCount("missing reference: ExcavatorScript"), 1);
}

}  // namespace
