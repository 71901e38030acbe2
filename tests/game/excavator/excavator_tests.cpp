// ExcavatorScript's arm, bucket, slewing, door and keyboard modes, and ResetSpeed.

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "tests/game/excavator/excavator_rig.h"

using namespace excavator_test;
using eng::Key;

namespace {

class Excavator : public ::testing::Test {
protected:
    // At speed 10 the 2-second boom clip needs 0.2 s, so 0.3 s leaves a margin. Tests therefore
    // begin in drive mode with the boom, stick and bucket all at position 2.
    void SetUp() override { x.Simulate(0.3); }  // the start state has raised the boom to its upper end
    // Tab toggles the mode, so this must be called from drive mode. The ASSERT leaves only this
    // helper, not the calling test.
    void ArmMode() {
        x.Tap(Key::Tab);
        ASSERT_FALSE(x.ex->InDriveMode);
    }
    ExcavatorRig x;
};

// Uses a second rig, because SetUp has already run the start of `x`. The first frame already moves
// the clip by 10 × 0.02 / 2 = 0.1 of its length, and the final pitch of -30 reads as 330.
TEST_F(Excavator, StartPlaysBigOpenFastToTheBoomsUpperEnd) {
    ExcavatorRig fresh;
    EXPECT_TRUE(fresh.ex->InDriveMode);
    EXPECT_FALSE(fresh.ex->opened);
    fresh.Frame();
    EXPECT_EQ(fresh.anim->CurrentState(0), "BigOpen");
    EXPECT_FLOAT_EQ(fresh.F("BigArmSpeed"), 10);
    EXPECT_NEAR(fresh.anim->NormalizedTime(0), 10 * kDt / kJointClip, 1e-5);
    fresh.Simulate(0.3);
    EXPECT_EQ(fresh.I("BigArmPosition"), 2);  // the end event
    EXPECT_FLOAT_EQ(fresh.F("BigArmSpeed"), 0);
    EXPECT_NEAR(fresh.T("Excavator/Upper/Boom").localEulerAngles().x, 330, 0.01);
}

// `expected` is the value of the one parameter named in `speed`; the other button may belong to
// another joint, as in the last case.
struct PairCase {
    const char* name;
    const char *first, *second;  // press operations, called by name as buttons call them
    const char* speed;
    float expected;
};

class ExcavatorPair : public Excavator, public ::testing::WithParamInterface<PairCase> {};

// "Later" means later within the frame's work, not pressed later: in stickRaises the lowering
// button is pressed second, yet the speed is +0.4. The second frame shows that the result is
// steady and does not alternate between the two.
TEST_P(ExcavatorPair, BothButtonsHeldTheLaterWorkWins) {
    const PairCase& c = GetParam();
    eng::FindOperation(*x.ex, c.first)();
    eng::FindOperation(*x.ex, c.second)();
    x.Frame();
    EXPECT_FLOAT_EQ(x.F(c.speed), c.expected);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F(c.speed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcavatorPair,
    ::testing::Values(
        PairCase{"stickRaises", "anakolonkaldirac", "anakolonindirac", "SmallArmSpeed", 0.4f},
        PairCase{"slewGoesLeft", "gobeksagacac", "gobeksolacac", "RotateSpeed", 0.2f},
        PairCase{"boomLowers", "anakolkaldirac", "anakolindirac", "BigArmSpeed", -0.5f},
        PairCase{"bucketCloses", "kovaacac", "kovakapatac", "ShovelSpeed", -0.3f},
        PairCase{"stickLowersByTheSecondPair", "anakolonac", "kovaacac", "SmallArmSpeed",
                 -0.4f}),
    CaseName());

// Positions are 0 at the lower end, 2 at the upper end and 1 anywhere between. A permitted move
// writes 1 at once, before the joint has travelled any distance.
struct KeyCase {
    const char* name;
    int position;  // written before the frame
    bool up, down;
    float speed;
    int positionAfter;
};

class ExcavatorArmKeys : public Excavator, public ::testing::WithParamInterface<KeyCase> {};

// The position parameter decides, not the pose. SetUp leaves the joints at their upper ends, yet
// with 0 written the raise key still gives speed 1. A refused key or a pair of opposite keys
// writes 0 and leaves the position as it was.
TEST_P(ExcavatorArmKeys, EachJointByTheSameRule) {
    ArmMode();
    const KeyCase& c = GetParam();
    struct Joint {
        Key up, down;
        const char *position, *speed;
    };
    for (Joint j : {Joint{Key::W, Key::S, "BigArmPosition", "BigArmSpeed"},
                    Joint{Key::UpArrow, Key::DownArrow, "SmallArmPosition", "SmallArmSpeed"},
                    Joint{Key::LeftArrow, Key::RightArrow, "ShovelPosition", "ShovelSpeed"}}) {
        SCOPED_TRACE(j.speed);
        x.anim->SetInteger(j.position, c.position);
        x.anim->SetFloat(j.speed, 0.7f);  // a key frame always writes the speed
        if (c.up) x.Press(j.up);
        if (c.down) x.Press(j.down);
        x.Frame();
        EXPECT_FLOAT_EQ(x.F(j.speed), c.speed);
        EXPECT_EQ(x.I(j.position), c.positionAfter);
        x.Release(j.up);
        x.Release(j.down);
        // Runs a frame with the keys up, so that no held key carries over into the next joint's
        // check.
        x.Frame();
        x.anim->SetFloat(j.speed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExcavatorArmKeys,
                         ::testing::Values(KeyCase{"bothKeysHold", 1, true, true, 0, 1},
                                           KeyCase{"raiseRefusedAtUpperEnd", 2, true, false, 0, 2},
                                           KeyCase{"lowerFromUpperEnd", 2, false, true, -1, 1},
                                           KeyCase{"lowerRefusedAtLowerEnd", 0, false, true, 0, 0},
                                           KeyCase{"raiseFromLowerEnd", 0, true, false, 1, 1},
                                           KeyCase{"noKeyHolds", 1, false, false, 0, 1}),
                         CaseName());

// Follows the whole loop between keys and clip events: S plays the clip backwards, the event at
// time 0 writes position 0 and speed 0, and the key step then refuses S because of that 0. W is
// accepted from there and sets the position to 1.
TEST_F(Excavator, KeyTravelStopsAtTheEndEventAndIsRefusedFurther) {
    ArmMode();
    x.Press(Key::S);
    x.Simulate(kJointClip + 0.2);  // the whole boom clip backwards at speed 1
    EXPECT_EQ(x.I("BigArmPosition"), 0);
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 0);
    EXPECT_NEAR(x.T("Excavator/Upper/Boom").localEulerAngles().x, 30, 0.01);
    x.Simulate(0.5);  // still held: refused
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 0);
    EXPECT_NEAR(x.anim->NormalizedTime(0), 0, 1e-6);
    x.Release(Key::S);
    x.Press(Key::W);
    x.Frames(2);
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 1);
    EXPECT_EQ(x.I("BigArmPosition"), 1);
}

// The counts are exact because the stick never gets back to its upper end: it goes down for 0.06 s
// and up for 0.04 s. Reaching the end would set the position to 2, after which the raise would be
// refused.
TEST_F(Excavator, StickKeysLogEveryFrameTheyMoveIt) {
    ArmMode();
    x.Press(Key::DownArrow);
    x.Frames(3);
    x.Release(Key::DownArrow);
    x.Press(Key::UpArrow);
    x.Frames(2);
    EXPECT_EQ(eng::Log::CapturedCount("indirildi"), 3);
    EXPECT_EQ(eng::Log::CapturedCount("kaldırıldı"), 2);
}

// With no key held, the arm keys still write 0 each frame, replacing the 0.5 and 0.2 that the held
// buttons ask for. Travel has no such overwrite, so the machine moves on.
TEST_F(Excavator, ArmModeKeysOverwriteTheArmButtonsButNotTravel) {
    ArmMode();
    x.ex->anakolkaldirac();
    x.ex->gobeksolacac();
    x.ex->ileriac();
    float z = x.root->transform().position().z;
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 0);
    EXPECT_FLOAT_EQ(x.F("RotateSpeed"), 0);
    EXPECT_GT(x.root->transform().position().z, z);
}

TEST_F(Excavator, SlewKeysInArmMode) {
    ArmMode();
    x.Press(Key::A);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("RotateSpeed"), 0.5f);
    x.Press(Key::D);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("RotateSpeed"), 0);
    x.Release(Key::A);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("RotateSpeed"), -0.5f);
    // The single frame to the left under A and the first frame to the right cancel out, which
    // leaves one second at half speed: 0.5 × 45 = 22.5 degrees.
    x.Simulate(1);  // slews right: the upper structure's front turns toward the machine's right (+yaw)
    EXPECT_NEAR(eng::SignedAngle180(x.T("Excavator/Upper").localEulerAngles().y), 0.5f * 45, 0.01f);
}

// This release clears the flag but leaves the speed, so the stick goes on to the end of its clip.
// At 0.4 the 2-second clip takes 5 s, and the event at time 0 is what finally writes the zero.
TEST_F(Excavator, ReleaseOfTheSecondStickPairKeepsTheSpeedUntilTheEndEvent) {
    x.ex->anakolonac();
    x.Simulate(0.5);
    x.ex->anakolondur();
    EXPECT_FALSE(x.ex->anakolonindir);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("SmallArmSpeed"), -0.4f);  // drive mode: nothing rewrites it
    x.Simulate(kJointClip / 0.4 + 0.1);
    EXPECT_EQ(x.I("SmallArmPosition"), 0);
    EXPECT_FLOAT_EQ(x.F("SmallArmSpeed"), 0);
    EXPECT_NEAR(x.anim->NormalizedTime(1), 0, 1e-6);
}

// Unlike the second pair, this release writes the zero itself. Half a second at -0.4 leaves the
// clip at about 0.9, and the position stays 1 because no end event has fired.
TEST_F(Excavator, ReleaseOfTheFirstStickPairStopsAtOnce) {
    x.ex->anakolonindirac();
    x.Simulate(0.5);
    x.ex->anakolonindirdur();
    EXPECT_FLOAT_EQ(x.F("SmallArmSpeed"), 0);
    float held = x.anim->NormalizedTime(1);
    x.Simulate(1);
    EXPECT_FLOAT_EQ(x.anim->NormalizedTime(1), held);
    EXPECT_EQ(x.I("SmallArmPosition"), 1);
}

// The W key would be refused at position 2, while the button writes 1 and its speed regardless.
TEST_F(Excavator, ButtonsDoNotTestTheEndPosition) {
    x.ex->anakolkaldirac();  // the boom is already at its upper end
    x.Frame();
    EXPECT_EQ(x.I("BigArmPosition"), 1);
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 0.5f);
}

TEST_F(Excavator, TabInArmModeWithWHeldTakesEffectFromTheNextFrame) {
    ArmMode();
    x.Press(Key::S);
    // The raise must be possible when Tab arrives. Half a second down puts the clip at 0.75, so W
    // is accepted, and the seven raising frames that follow reach only about 0.82.
    x.Simulate(0.5);  // the boom between its ends
    x.Release(Key::S);
    x.Press(Key::W);
    x.Frame();
    x.Press(Key::Tab);
    x.Frame();  // arm keys still read in this frame
    EXPECT_TRUE(x.ex->InDriveMode);
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 1);
    x.Release(Key::Tab);
    x.Release(Key::W);
    x.Frames(5);  // drive mode: nothing rewrites the boom's speed
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 1);
    x.Simulate(1);  // until the end event stops it
    EXPECT_EQ(x.I("BigArmPosition"), 2);
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 0);
}

// The frame keeps to the mode it began in, so S is ignored while Tab is being handled. S stays
// held, and the next frame lowers the boom with no new press.
TEST_F(Excavator, TabInDriveModeReadsTheArmKeysOnlyFromTheNextFrame) {
    x.Press(Key::S);
    x.Press(Key::Tab);
    x.Frame();
    EXPECT_FALSE(x.ex->InDriveMode);
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), 0);
    x.Release(Key::Tab);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), -1);
}

TEST_F(Excavator, FTogglesTheDoorInBothModes) {
    x.Tap(Key::F);
    EXPECT_TRUE(x.ex->opened);
    EXPECT_TRUE(x.anim->GetBool("DoorOpen"));
    // The door clip lasts 1 s, so 1.2 s lets it finish in either direction.
    x.Simulate(1.2);
    EXPECT_NEAR(eng::SignedAngle180(x.T("Excavator/Door").localEulerAngles().y), -80, 0.01);
    ArmMode();
    x.Tap(Key::F);
    EXPECT_FALSE(x.ex->opened);
    EXPECT_FALSE(x.anim->GetBool("DoorOpen"));
    x.Simulate(1.2);
    EXPECT_NEAR(eng::SignedAngle180(x.T("Excavator/Door").localEulerAngles().y), 0, 0.01);
}

// The mode button acts between frames, so the very next frame already reads S. With Tab the arm
// keys have to wait one frame more.
TEST_F(Excavator, DoorAndModeButtonsDoWhatFAndTabDo) {
    eng::FindOperation(*x.ex, "kapidegistir")();
    EXPECT_TRUE(x.anim->GetBool("DoorOpen"));
    eng::FindOperation(*x.ex, "moddegistir")();
    EXPECT_FALSE(x.ex->InDriveMode);
    x.Press(Key::S);
    x.Frame();
    EXPECT_FLOAT_EQ(x.F("BigArmSpeed"), -1);
}

struct ResetCase {
    const char* name;
    const char* op;  // called by name, as the clip events call it
    const char *position, *speed;
};

class ExcavatorReset : public Excavator, public ::testing::WithParamInterface<ResetCase> {};

// No frame runs between the call and the checks, so the zero comes from the operation itself. The
// speed is set to 0.7 first because a joint at rest would pass without any write.
TEST_P(ExcavatorReset, WritesThePositionAndStopsTheJoint) {
    const ResetCase& c = GetParam();
    for (int pos : {0, 2}) {
        x.anim->SetFloat(c.speed, 0.7f);
        eng::FindIntOperation(*x.reset, c.op)(pos);
        EXPECT_EQ(x.I(c.position), pos);
        EXPECT_FLOAT_EQ(x.F(c.speed), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcavatorReset,
    ::testing::Values(ResetCase{"boom", "BigArmPosition", "BigArmPosition", "BigArmSpeed"},
                      ResetCase{"stick", "SmallArmPosition", "SmallArmPosition", "SmallArmSpeed"},
                      ResetCase{"bucket", "ShovelPosition", "ShovelPosition", "ShovelSpeed"}),
    CaseName());

TEST_F(Excavator, AMissingAnimatorEndsTheFrameStepAndIsLoggedOnce) {
    x.ex->anim = nullptr;
    x.ex->anakolkaldirac();
    x.Frames(3);
    EXPECT_EQ(eng::Log::CapturedCount("missing reference: ExcavatorScript"), 1);
    // Still 2, where a held raise button would have written 1. Only the script's reference was
    // cleared; the rig keeps its own pointer to the animator and can read it.
    EXPECT_EQ(x.I("BigArmPosition"), 2);
}

}  // namespace
