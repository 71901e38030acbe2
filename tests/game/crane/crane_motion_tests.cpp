// Slewing, luffing and the cabin: joysticks and their dead zones, keyboard
// interlocks, the slewing dial's "CENTER", the luffing dial's range and the
// cabin's limits.
#include <gtest/gtest.h>

#include "tests/game/crane/crane_rig.h"

using namespace crane_test;
using eng::Vec2;

namespace {

// vincana slews with x and luffs with y, and vincyan telescopes with its vertical part. The six
// flags are listed in the order in which the test checks them.
struct JoyCase {
    const char* name;
    Vec2 vincana;
    float vincyan;
    bool govdesol, govdesag, anakolindir, anakolkaldir, koluzat, kolkisalt;
};

class JoystickDeadZone : public ::testing::TestWithParam<JoyCase> {};

TEST_P(JoystickDeadZone, SetsOnlyFlagsPastTheirThreshold) {
    const JoyCase& c = GetParam();
    CraneRig rig;
    rig.input.SetJoystick("vincana", c.vincana);
    // The 0.9 is far past any threshold, so a flag wrongly tied to this axis would show up in
    // every case, including "rest".
    rig.input.SetJoystick("vincyan", {0.9f, c.vincyan});  // the horizontal belongs to the winch
    rig.Step();
    EXPECT_EQ(rig.crane->govdesol, c.govdesol);
    EXPECT_EQ(rig.crane->govdesag, c.govdesag);
    EXPECT_EQ(rig.crane->anakolindir, c.anakolindir);
    EXPECT_EQ(rig.crane->anakolkaldir, c.anakolkaldir);
    EXPECT_EQ(rig.crane->koluzat, c.koluzat);
    EXPECT_EQ(rig.crane->kolkisalt, c.kolkisalt);
}

// The thresholds themselves are excluded: exactly 0.3 or 0.5 sets nothing, while 0.31 and 0.51 do.
// Both signs are tried because each direction has its own flag.
INSTANTIATE_TEST_SUITE_P(
    Crane, JoystickDeadZone,
    ::testing::Values(JoyCase{"rest", {0, 0}, 0, false, false, false, false, false, false},
                      JoyCase{"vincana_at_0_3", {0.3f, 0.3f}, 0, false, false, false, false, false, false},
                      JoyCase{"vincana_at_minus_0_3", {-0.3f, -0.3f}, 0, false, false, false, false, false, false},
                      JoyCase{"right_up", {0.31f, 0.5f}, 0, false, true, false, true, false, false},
                      JoyCase{"left_down", {-0.31f, -0.5f}, 0, true, false, true, false, false, false},
                      JoyCase{"vincyan_at_0_5", {0, 0}, 0.5f, false, false, false, false, false, false},
                      JoyCase{"vincyan_at_minus_0_5", {0, 0}, -0.5f, false, false, false, false, false, false},
                      JoyCase{"vincyan_up", {0, 0}, 0.51f, false, false, false, false, false, true},
                      JoyCase{"vincyan_down", {0, 0}, -0.51f, false, false, false, false, true, false}),
    CaseName());

// Traced with 0.4 degrees per frame: the dial reads 0 in the frame that sets the flag, -0.4 in the
// next, -0.8 in the frame where the stick is already back at rest, and stays there. The lag at
// both ends cancels out, so the total turn matches the time the stick was held.
TEST(CraneTouch, JoystickActsOneFrameLate) {
    CraneRig rig;
    rig.Step();
    rig.input.SetJoystick("vincana", {1, 0});
    rig.Step();  // the flag is read before the joystick in the dispatch
    EXPECT_TRUE(rig.crane->govdesag);
    EXPECT_FLOAT_EQ(rig.Private("rotationImage"), 0.0f);
    rig.Step();
    EXPECT_NEAR(rig.Private("rotationImage"), -20 * 0.02f, 1e-5f);  // kod_sag: dial decreases
    rig.input.SetJoystick("vincana", {0, 0});
    rig.Step();  // the flag set last frame still acts once
    EXPECT_NEAR(rig.Private("rotationImage"), -2 * 20 * 0.02f, 1e-5f);
    EXPECT_FALSE(rig.crane->govdesag);
    rig.Step();
    EXPECT_NEAR(rig.Private("rotationImage"), -2 * 20 * 0.02f, 1e-5f);
}

// Buttons and joystick write the same flags. The button's flag gives one frame of turning, 20 x
// 0.02 = 0.4 degrees, before the joystick read in that same frame overwrites it.
TEST(CraneTouch, ButtonPressLastsOnlyUntilTheNextJoystickRead) {
    CraneRig rig;
    rig.Step();
    rig.crane->butongovdesol();
    rig.Step();  // acted once, then the joystick at rest clears it
    EXPECT_NEAR(rig.Private("rotationImage"), 20 * 0.02f, 1e-5f);
    EXPECT_FALSE(rig.crane->govdesol);
}

// Keyboard slewing: power, cabin above 9.35 and a released hook; touch needs none of it.
struct SlewCase {
    const char* name;
    bool powered;
    float cabin;
    bool hookReleased;
    bool turns;
};

class KeyboardSlewing : public ::testing::TestWithParam<SlewCase> {};

TEST_P(KeyboardSlewing, NeedsPowerCabinAndReleasedHook) {
    const SlewCase& c = GetParam();
    CraneRig rig;
    if (c.powered) rig.PowerOn();
    if (c.hookReleased) rig.ReleaseHook();
    // Writes the cabin angle directly, which allows exact values on either side of the limit
    // without driving the cabin there.
    rig.Private("arrow_FloatCabin") = c.cabin;
    const eng::Quat before = rig.crane->rotCrane->localRotation();
    rig.Hold({keys::slewLeft, keys::slewMod});
    rig.Run(0.5);
    const float turned = eng::AngleBetween(before, rig.crane->rotCrane->localRotation());
    if (c.turns) {
        EXPECT_NEAR(turned, 20 * 0.5f, 0.05f);
        // The left key lowers the dial, as kod_sag() does, while the upper works turn by the same
        // 10 degrees. The dial and the rotation are separate values and both have to move.
        EXPECT_NEAR(rig.Private("rotationImage"), -10.0f, 1e-3f);
        EXPECT_EQ(rig.crane->aR->color, shared::kActive);
    } else {
        EXPECT_FLOAT_EQ(turned, 0.0f);
        EXPECT_FLOAT_EQ(rig.Private("rotationImage"), 0.0f);
    }
}

// Each failing case breaks one condition. 9.35 itself is refused, so the cabin has to be strictly
// above it.
INSTANTIATE_TEST_SUITE_P(Crane, KeyboardSlewing,
                         ::testing::Values(SlewCase{"all_met", true, 9.5f, true, true},
                                           SlewCase{"cabin_at_9_35", true, 9.35f, true, false},
                                           SlewCase{"cabin_at_9_34", true, 9.34f, true, false},
                                           SlewCase{"hook_stowed", true, 12, false, false},
                                           SlewCase{"powered_off", false, 12, true, false}),
                         CaseName());

TEST(CraneTouch, SlewingIsNeverRefused) {
    CraneRig rig;  // off, cabin down, hook stowed
    rig.Step();
    rig.input.SetJoystick("vincana", {-1, 0});
    // 0.52 s is 26 frames. The first only sets the flag, and the other 25 turn by 0.4 degrees
    // each, which gives the 10 expected.
    rig.Run(0.52);
    EXPECT_NEAR(rig.Private("rotationImage"), 20 * 0.5f, 1e-3f);
}

TEST(CraneSlewing, KeysTurnTheUpperWorksLikeTheOppositeTouchFlag) {
    CraneRig keyRig, touchRig;
    keyRig.PowerOn();
    keyRig.ReleaseHook();
    keyRig.Private("arrow_FloatCabin") = 12;
    keyRig.Hold({keys::slewLeft, keys::slewMod});
    // 0.2 s of held keys is 10 frames, matched by the 10 direct kod_sag() calls below. Both rigs
    // turn 4 degrees, and sin 4 is about 0.07, which clears the 0.05 check on the direction.
    keyRig.Run(0.2);
    touchRig.Step();
    touchRig.crane->kod_sag();
    for (int i = 0; i < 9; ++i) touchRig.crane->kod_sag();
    const eng::Vec3 a = keyRig.crane->rotCrane->forward(), b = touchRig.crane->rotCrane->forward();
    EXPECT_NEAR(eng::Distance(a, b), 0.0f, 1e-4f);
    EXPECT_GT(a.x, 0.05f);  // +about up: forward turns toward +x
}

// The text depends on the distance to the nearest whole turn, in either direction and over several
// turns: 359.2 is 0.8 short and 720.5 is 0.5 past, so both read CENTER, while 358 is 2 short and
// reads NO.
TEST(CraneSlewing, CenterHoldsNearWholeTurns) {
    CraneRig rig;
    rig.Step();
    EXPECT_EQ(rig.crane->displayRot->text, "CENTER");
    struct {
        float dial;
        const char* text;
    } cases[] = {{0.5f, "CENTER"}, {1.0f, "CENTER"}, {1.3f, "NO"}, {5, "NO"},    {180, "NO"},
                 {358, "NO"},      {359.2f, "CENTER"}, {360, "CENTER"}, {-360, "CENTER"}, {720.5f, "CENTER"}};
    for (auto c : cases) {
        // The display is worked out from the dial again in each step, even with the power off, so
        // writing the dial is enough to set up a case.
        rig.Private("rotationImage") = c.dial;
        rig.Step();
        EXPECT_EQ(rig.crane->displayRot->text, c.text) << "dial " << c.dial;
    }
}

TEST(CraneSlewing, FullTurnByTouchReadsCenterAgain) {
    CraneRig rig;
    rig.Step();
    // Without this the test would also pass with a display stuck on CENTER, since the turn both
    // starts and ends there.
    bool sawNo = false;
    for (int frame = 0; frame < 900; ++frame) {  // 360 degrees at 20 deg/s = 18 s
        rig.crane->kod_sag();
        rig.Step();
        sawNo = sawNo || rig.crane->displayRot->text == "NO";
    }
    EXPECT_TRUE(sawNo);
    // The dial is not wrapped: a full turn leaves it at -360, not 0. The tolerance takes up the
    // rounding of 900 added steps.
    EXPECT_NEAR(rig.Private("rotationImage"), -360.0f, 0.05f);
    EXPECT_EQ(rig.crane->displayRot->text, "CENTER");
    EXPECT_NEAR(eng::Distance(rig.crane->rotCrane->forward(), eng::Dir::Forward), 0.0f, 1e-3f);
}

// Luffing: the dial runs on past the boom's limits, to 0 and 110.
struct LuffCase {
    // Boom angle and dial have separate start and end values because they run at different speeds
    // and stop at different limits.
    const char* name;
    eng::Key key;
    float startAngle, startDial;
    float seconds;
    float angle, dial;
};

class LuffingDial : public ::testing::TestWithParam<LuffCase> {};

TEST_P(LuffingDial, RunsPastTheBoomLimits) {
    const LuffCase& c = GetParam();
    CraneRig rig;
    rig.PowerOn();
    rig.ReleaseHook();
    // Both values are set because neither is derived from the other: luffing advances each one by
    // itself.
    rig.crane->arrowUp_Float = c.startAngle;
    rig.crane->displayArrow = c.startDial;
    rig.Hold({c.key, keys::luffMod});
    rig.Run(c.seconds);
    EXPECT_NEAR(rig.crane->arrowUp_Float, c.angle, 1e-3f);
    EXPECT_NEAR(rig.crane->displayArrow, c.dial, 1e-3f);
    EXPECT_NEAR(eng::AngleBetween(rig.crane->arrowUp->localRotation(), eng::AngleAxis(c.angle, -eng::Dir::Right)),
                0.0f, 0.05f);
    // AngleBetween has no sign, so this checks how far the dial image is turned but not which way.
    // It works here because the dial stays below 180.
    const float dialRot = eng::AngleBetween(rig.crane->arrowUpIm->transform().rotation(), eng::QuatIdentity());
    EXPECT_NEAR(dialRot, c.dial, 0.05f);
}

// The boom raises at 10 degrees per second and the dial at 12. Over 12 s they would reach 120 and
// 144, so they stop at 70 and 110; after 1 s they read 10 and 12, short of both limits.
INSTANTIATE_TEST_SUITE_P(Crane, LuffingDial,
                         ::testing::Values(LuffCase{"raise_to_110", keys::luffUp, 0, 0, 12, 70, 110},
                                           LuffCase{"lower_to_0", keys::luffDown, 10, 100, 10, 0, 0},
                                           LuffCase{"raise_a_little", keys::luffUp, 0, 0, 1, 10, 12}),
                         CaseName());

TEST(CraneLuffing, RaiseNeedsTheHookLowerDoesNot) {
    CraneRig rig;
    // The hook is left stowed on purpose. That blocks raising by key and by the direct
    // kod_kolkaldir() call alike, but not lowering.
    rig.PowerOn();
    rig.crane->arrowUp_Float = 30;
    rig.crane->displayArrow = 30;
    rig.Hold({keys::luffUp, keys::luffMod});
    rig.Run(0.5);
    EXPECT_FLOAT_EQ(rig.crane->arrowUp_Float, 30);
    rig.crane->kod_kolkaldir();
    EXPECT_FLOAT_EQ(rig.crane->arrowUp_Float, 30);
    rig.Release({keys::luffUp});
    rig.Hold({keys::luffDown});
    rig.Run(0.5);
    // Half a second at 10 degrees per second takes 30 to 25, and the single kod_kolindir() call
    // below takes off one frame's 0.2 more.
    EXPECT_NEAR(rig.crane->arrowUp_Float, 25, 1e-3f);
    rig.crane->kod_kolindir();
    EXPECT_NEAR(rig.crane->arrowUp_Float, 24.8f, 1e-3f);
}

TEST(CraneLuffing, JoystickLuffsWhilePoweredOff) {
    CraneRig rig;
    rig.ReleaseHook();
    rig.input.SetJoystick("vincana", {0, 0.5f});
    // 1.02 s is 51 frames: one to set the flag, then 50 at 0.2 degrees each, which makes 10.
    rig.Run(1.02);
    EXPECT_NEAR(rig.crane->arrowUp_Float, 10, 1e-3f);
    rig.Hold({keys::luffUp, keys::luffMod});
    rig.input.SetJoystick("vincana", {0, 0});
    rig.Run(1.0);
    // With the power off the held keys add nothing. Had they worked, the boom would be near 20
    // after this second.
    EXPECT_NEAR(rig.crane->arrowUp_Float, 10.2f, 1e-3f);  // one late touch frame, no key luffing
}

// Cabin: the lower limit is 7 while slid out (slide z below 2.62), else 0.
struct CabinCase {
    const char* name;
    float slideZ;
    float lowest;
};

class CabinLowerLimit : public ::testing::TestWithParam<CabinCase> {};

TEST_P(CabinLowerLimit, FollowsTheSlide) {
    const CabinCase& c = GetParam();
    CraneRig rig;
    rig.PowerOn();
    rig.Private("arrow_FloatCabin") = 15;
    // The slide is placed directly, and the lower limit must follow from its position alone,
    // without any slide movement having taken place.
    rig.crane->arrowCabinFor->SetLocalPosition({0, 0, c.slideZ});
    rig.Hold({keys::cabinDown, keys::cabinMod});
    rig.Run(3);
    EXPECT_FLOAT_EQ(rig.Private("arrow_FloatCabin"), c.lowest);
    EXPECT_FLOAT_EQ(rig.crane->minValuearrowCabin, c.lowest);
    // The cabin keeps the orientation of the upper works whatever the angle of its arm, so it
    // stays level for the operator while being lowered.
    EXPECT_NEAR(eng::AngleBetween(rig.crane->cabin->rotation(), rig.crane->rotCrane->rotation()), 0.0f, 0.05f);
}

// 2.619 still counts as slid out and 2.62 does not, so the comparison is strict. Starting from 15,
// 3 s are enough to run into either limit.
INSTANTIATE_TEST_SUITE_P(Crane, CabinLowerLimit,
                         ::testing::Values(CabinCase{"slid_out", 1.5f, 7}, CabinCase{"just_out", 2.619f, 7},
                                           CabinCase{"at_2_62", 2.62f, 0}, CabinCase{"home", 3.0f, 0}),
                         CaseName());

TEST(CraneCabin, RaiseStopsAtItsUpperLimitAndNeedsPower) {
    CraneRig rig;
    rig.Hold({keys::cabinUp, keys::cabinMod});
    rig.Run(1);
    EXPECT_FLOAT_EQ(rig.Private("arrow_FloatCabin"), 0);
    // The keys are still held from the refused second before, so switching the power on is the
    // only change, and the cabin starts to rise without a new press.
    rig.crane->sistemgel();
    rig.Run(3);
    EXPECT_FLOAT_EQ(rig.Private("arrow_FloatCabin"), 20);
    EXPECT_NEAR(eng::AngleBetween(rig.crane->arrowCabin->localRotation(), eng::AngleAxis(20, -eng::Dir::Right)), 0,
                0.05f);
}

struct SlideCase {
    const char* name;
    float cabin;
    bool moves;
};

class CabinSlide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(CabinSlide, NeedsTheCabinAbove6_33) {
    const SlideCase& c = GetParam();
    CraneRig rig;
    rig.PowerOn();
    rig.Private("arrow_FloatCabin") = c.cabin;
    rig.Hold({keys::slideOut, keys::slideMod});
    rig.Run(0.5);
    const float z = rig.crane->arrowCabinFor->localPosition().z;
    // The slide moves 1 unit per second from its home position at 3.0, so half a second brings it
    // to 2.5. An angle of exactly 6.33 is refused.
    if (c.moves)
        EXPECT_NEAR(z, 3.0f - 0.5f, 1e-4f);
    else
        EXPECT_FLOAT_EQ(z, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Crane, CabinSlide,
                         ::testing::Values(SlideCase{"cabin_6_33", 6.33f, false}, SlideCase{"cabin_6", 6, false},
                                           SlideCase{"cabin_6_34", 6.34f, true}, SlideCase{"cabin_12", 12, true}),
                         CaseName());

TEST(CraneCabin, SlideLandsOnItsEndsAndRaisesTheLowerLimit) {
    CraneRig rig;
    rig.PowerOn();
    // 10 is above the 6.33 needed for sliding and also above the raised lower limit of 7, so the
    // cabin does not get in the way of either run.
    rig.Private("arrow_FloatCabin") = 10;
    rig.Hold({keys::slideOut, keys::slideMod});
    rig.Run(3);
    // Compared for exact equality: the slide has to land on its end point itself, not merely close
    // to it, and the same holds for AF_max on the way home.
    EXPECT_EQ(rig.crane->arrowCabinFor->localPosition(), rig.crane->AF_min);
    EXPECT_FLOAT_EQ(rig.crane->minValuearrowCabin, 7);
    rig.Release({keys::slideOut});
    rig.Hold({keys::slideHome});
    rig.Run(3);
    EXPECT_EQ(rig.crane->arrowCabinFor->localPosition(), rig.crane->AF_max);
    EXPECT_FLOAT_EQ(rig.crane->minValuearrowCabin, 0);
}

TEST(CraneCylinders, PairsFaceEachOtherAfterTheFrame) {
    CraneRig rig;
    rig.PowerOn();
    rig.Hold({keys::cabinUp, keys::cabinMod});
    rig.Run(1);
    // Each half must point at the other after the cabin has moved. If the aiming ran before the
    // movement in a frame, the halves would lag behind and the dot products would fall below 1.
    for (auto [a, b] : {std::pair{&rig.crane->pisA1, &rig.crane->pisA2}, {&rig.crane->pisB1, &rig.crane->pisB2},
                        {&rig.crane->pisC1, &rig.crane->pisC2}}) {
        const eng::Vec3 toB = eng::Normalize((*b)->position() - (*a)->position());
        EXPECT_NEAR(eng::Dot((*a)->forward(), toB), 1.0f, 1e-4f);
        EXPECT_NEAR(eng::Dot((*b)->forward(), -toB), 1.0f, 1e-4f);
    }
}

TEST(CraneCylinders, APairWithAMissingHalfIsSkipped) {
    CraneRig rig;
    // The half that is left keeps its rotation, and the B pair is still aimed, so a gap skips that
    // pair only and does not end the work for the rest. The rig is not powered here, so aiming
    // does not depend on power.
    rig.crane->pisA2.Reset();
    const eng::Quat before = rig.crane->pisA1->rotation();
    rig.Run(0.1);
    EXPECT_EQ(rig.crane->pisA1->rotation(), before);
    const eng::Vec3 toB = eng::Normalize(rig.crane->pisB2->position() - rig.crane->pisB1->position());
    EXPECT_NEAR(eng::Dot(rig.crane->pisB1->forward(), toB), 1.0f, 1e-4f);
}

}  // namespace
