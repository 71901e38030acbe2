// Outriggers: beams and jacks by buttons and keys, the corner buttons and their
// colours, stands placed and stowed, beam distances and block flags.
#include <gtest/gtest.h>

#include "tests/game/crane/crane_rig.h"

using namespace crane_test;
using eng::Vec3;

namespace {

// References to one corner's parts, so tests can loop over corners by index. They are valid only
// while the rig lives.
struct CornerRefs {
    eng::Transform& beam;
    eng::Transform& jack;
    eng::Transform& standObj;
    eng::Transform& placeLift;
    eng::Transform& placeCrane;
};

// The index order FL, FR, BL, BR is shared by kSide and by the four-element arrays in the case
// tables. An index outside 0 to 2 gives BR.
CornerRefs Corner(CraneRig& rig, int i) {
    ZelkCompactSupport& s = *rig.support;
    switch (i) {
        case 0: return {*s.supportFL, *s.liftFL, *s.supportDetFL, *s.pointLiftFL, *s.pointCraneFL};
        case 1: return {*s.supportFR, *s.liftFR, *s.supportDetFR, *s.pointLiftFR, *s.pointCraneFR};
        case 2: return {*s.supportBL, *s.liftBL, *s.supportDetBL, *s.pointLiftBL, *s.pointCraneBL};
        default: return {*s.supportBR, *s.liftBR, *s.supportDetBR, *s.pointLiftBR, *s.pointCraneBR};
    }
}

// The left beams slide out towards -x and the right ones towards +x, so a distance is multiplied
// by this sign to get a beam position.
const float kSide[4] = {-1, 1, -1, 1};
// A closed beam sits at x -1 or 1, so a beam at x -1.3 is 0.3 open and a closed one gives exactly
// 0.
float BeamOpenness(CraneRig& rig, int i) { return std::fabs(Corner(rig, i).beam.localPosition().x) - 1.0f; }
float JackDepth(CraneRig& rig, int i) { return -Corner(rig, i).jack.localPosition().y; }

// The flag is inverted: true means the corner is left out. The field is looked up by name, so "FR"
// reads FR_Bool.
bool& Deselected(CraneRig& rig, const char* corner) {
    return FieldOf<bool>(*rig.support, std::string(corner) + "_Bool");
}

TEST(Outriggers, StartSelectsAllCornersGreen) {
    CraneRig rig;
    rig.Step();
    for (const char* c : {"FL", "FR", "BL", "BR"}) {
        EXPECT_FALSE(Deselected(rig, c)) << c;
        EXPECT_EQ(rig.Img("CraneCanvas/Light" + std::string(c)).color, shared::kActive) << c;
    }
    EXPECT_FALSE(FieldOf<bool>(*rig.support, "detalsSupport"));  // the first stand action stows
    // A stand's parent tells where it is: the crane point when stowed, the lift point when placed
    // under the jack. The tests below rely on this.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Corner(rig, i).standObj.gameObject().parent(), &Corner(rig, i).placeCrane.gameObject());
}

// Which parts move: per corner beam and jack, by the open button, or the keys.
struct MoveCase {
    const char* name;
    bool powered;
    std::vector<eng::Key> keys;  // empty: the open button
    int deselect;                // corner to deselect, -1 none
    int blocked;                 // corner whose block flag is false, -1 none
    bool beamsMove[4];
    bool jacksMove[4];
};

class OutriggerMotion : public ::testing::TestWithParam<MoveCase> {};

TEST_P(OutriggerMotion, MovesOnlyWhatItShould) {
    const MoveCase& c = GetParam();
    CraneRig rig;
    rig.Step();
    if (c.powered) rig.PowerOn();
    // Only corner 0 is handled for deselect and only corner 2 for blocked, so a case naming
    // another corner needs its own branch here.
    if (c.deselect == 0) rig.support->ButtonFL();
    if (c.blocked == 2) {  // a stand under the BL jack with its beam closed
        // With the beam closed the distance is 0, below the 0.4 limit, so a stand under the jack
        // is enough to turn the block flag false.
        Corner(rig, 2).standObj.gameObject().SetParent(&Corner(rig, 2).placeLift.gameObject());
    }
    rig.Step();  // block flags follow the stands
    const float pitchBefore = rig.engine->pitch;
    if (c.keys.empty())
        rig.support->butonac();
    else
        for (eng::Key k : c.keys) rig.input.PressKey(k);
    // At speed 2 this is about 0.4 of travel, short of the jack's limit of 1. The checks below
    // only ask whether a part left its closed position.
    rig.Run(0.2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(BeamOpenness(rig, i) > 0, c.beamsMove[i]) << "beam " << i;
        EXPECT_EQ(JackDepth(rig, i) > 0, c.jacksMove[i]) << "jack " << i;
    }
    if (!c.powered) {
        EXPECT_FLOAT_EQ(rig.engine->pitch, pitchBefore);
    }
}

using eng::Key;
// The two arrays give the expected beams, then jacks. In button_BL_blocked the BL beam stays shut
// while its jack still goes down: the block flag stops a beam from opening and has no hold on the
// jack.
INSTANTIATE_TEST_SUITE_P(
    Crane, OutriggerMotion,
    ::testing::Values(
        MoveCase{"off_button", false, {}, -1, -1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        MoveCase{"off_keys", false, {keys::open, keys::beams, keys::jacks}, -1, -1, {0, 0, 0, 0}, {0, 0, 0, 0}},
        MoveCase{"button_all", true, {}, -1, -1, {1, 1, 1, 1}, {1, 1, 1, 1}},
        MoveCase{"button_FL_deselected", true, {}, 0, -1, {0, 1, 1, 1}, {0, 1, 1, 1}},
        MoveCase{"button_BL_blocked", true, {}, -1, 2, {1, 1, 0, 1}, {1, 1, 1, 1}},
        MoveCase{"beam_keys", true, {keys::open, keys::beams}, -1, -1, {1, 1, 1, 1}, {0, 0, 0, 0}},
        MoveCase{"jack_keys", true, {keys::open, keys::jacks}, -1, -1, {0, 0, 0, 0}, {1, 1, 1, 1}},
        MoveCase{"beam_keys_BL_blocked", true, {keys::open, keys::beams}, -1, 2, {1, 1, 0, 1}, {0, 0, 0, 0}}),
    CaseName());

// The block must work in one direction only, or a beam with a stand under its jack could never be
// drawn in. Closing 0.3 at speed 2 takes 0.15 s, so the rest of the 0.5 s checks that the beam
// stops at -1 and doesn't run past it.
TEST(Outriggers, BlockedBeamStillCloses) {
    CraneRig rig;
    rig.PowerOn();
    eng::Transform& beam = Corner(rig, 0).beam;
    beam.SetLocalPosition({-1.3f, beam.localPosition().y, beam.localPosition().z});  // distance 0.3
    Corner(rig, 0).standObj.gameObject().SetParent(&Corner(rig, 0).placeLift.gameObject());
    rig.Step();
    ASSERT_FALSE(rig.support->block_FL);
    rig.Hold({keys::close, keys::beams});
    rig.Run(0.5);
    EXPECT_FLOAT_EQ(beam.localPosition().x, -1.0f);
}

// A full step of 0.06 from -0.95 would end at -1.01, so the jack has to be set to the end position
// itself, and the comparison is exact. The beam, far from its own end, takes the whole 0.06 in the
// same frame.
TEST(Outriggers, LandsExactlyWhenTheStepCoversTheGap) {
    CraneRig rig;
    rig.PowerOn();
    eng::Transform& jack = Corner(rig, 1).jack;
    const Vec3 j = jack.localPosition();
    jack.SetLocalPosition({j.x, -0.95f, j.z});  // 0.05 above the open jack position
    rig.support->butonac();
    rig.Step(0.03);  // speed 2: step 0.06
    EXPECT_EQ(jack.localPosition(), Vec3(j.x, -1.0f, j.z));
    EXPECT_NEAR(BeamOpenness(rig, 1), 0.06f, 1e-6f);
}

// The first 0.2 s brings beams and jacks to mid-travel, where no end stop can hide a net movement.
// Letting go of open while close is still held must then draw the beams in, which shows that close
// was active all along.
TEST(Outriggers, OpenAndCloseHeldTogetherCancel) {
    CraneRig rig;
    rig.PowerOn();
    rig.support->butonac();
    rig.Run(0.2);
    const float open = BeamOpenness(rig, 0), depth = JackDepth(rig, 0);
    rig.support->butonkapat();
    rig.Run(0.2);
    EXPECT_NEAR(BeamOpenness(rig, 0), open, 1e-5f);
    EXPECT_NEAR(JackDepth(rig, 0), depth, 1e-5f);
    rig.support->butonacdur();
    rig.Run(0.2);
    EXPECT_LT(BeamOpenness(rig, 0), open);
}

// Each pull covers 0.016 of the gap to 1.95. From 1, one pull gives 1.0152 and a second about
// 1.0302, a difference far above the tolerance. A new rig for each pass keeps the first result out
// of the second.
TEST(Outriggers, ButtonsPullTheEnginePitchTwicePerFrameKeysOnce) {
    for (bool byButton : {true, false}) {
        CraneRig rig;
        rig.PowerOn();
        rig.engine->pitch = 1;
        if (byButton)
            rig.support->butonac();
        else
            rig.Hold({keys::open, keys::beams});
        rig.Step();
        const float once = 1 + 0.95f * 0.016f;
        const float twice = once + (1.95f - once) * 0.016f;
        EXPECT_NEAR(rig.engine->pitch, byButton ? twice : once, 1e-6f);
    }
}

// detalsSupport holds what the next stand action does: true places, false stows. It starts false,
// so deselecting a corner is what turns it true here.
TEST(Outriggers, CornerButtonTogglesColourAndMakesTheNextStandActionPlace) {
    CraneRig rig;
    rig.Step();
    rig.support->ButtonFR();
    EXPECT_EQ(rig.support->lightFR->color, shared::kIdle);
    EXPECT_TRUE(Deselected(rig, "FR"));
    EXPECT_TRUE(FieldOf<bool>(*rig.support, "detalsSupport"));
    rig.support->ButtonFR();
    EXPECT_EQ(rig.support->lightFR->color, shared::kActive);
    EXPECT_FALSE(Deselected(rig, "FR"));
}

// Stands: placed by beam distance (strictly above 0.8), stowed with no test.
struct StandCase {
    const char* name;
    float distance[4];
    bool placed[4];
};

class StandPlacing : public ::testing::TestWithParam<StandCase> {};

TEST_P(StandPlacing, PlacesOnlyBeamsFartherThan0_8) {
    const StandCase& c = GetParam();
    CraneRig rig;
    rig.PowerOn();
    for (int i = 0; i < 4; ++i) {
        eng::Transform& beam = Corner(rig, i).beam;
        const Vec3 b = beam.localPosition();
        // A distance of 1.2 puts FL at x -2.2, and 0.5 puts BR at x 1.5. The beams are moved, not
        // the distance fields, because a powered crane measures those itself.
        beam.SetLocalPosition({kSide[i] * (1 + c.distance[i]), b.y, b.z});
    }
    rig.Hold({keys::stand});
    rig.Step();  // the first action stows (the stands already are)
    // The step with the key up separates the two presses, so the second Hold counts as a new one.
    // The first press has switched the next action to placing.
    rig.Release({keys::stand});
    rig.Step();
    rig.Hold({keys::stand});
    rig.Step();
    for (int i = 0; i < 4; ++i) {
        CornerRefs k = Corner(rig, i);
        eng::GameObject& expected = c.placed[i] ? k.placeLift.gameObject() : k.placeCrane.gameObject();
        EXPECT_EQ(k.standObj.gameObject().parent(), &expected) << "corner " << i;
        if (c.placed[i]) {
            // A stand could change parent and keep its old world position, so the position is
            // checked as well.
            EXPECT_NEAR(eng::Distance(k.standObj.position(), k.placeLift.position()), 0, 1e-5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crane, StandPlacing,
                         ::testing::Values(StandCase{"closed", {0, 0, 0, 0}, {0, 0, 0, 0}},
                                           StandCase{"FL_1_2_BR_0_5", {1.2f, 1.2f, 1.2f, 0.5f}, {1, 1, 1, 0}}),
                         CaseName());

// The crane stays off and no step follows the assignments, so the distances aren't measured again
// and the exact values reach DetalsSupport. The limit is strict: 0.8 keeps its stand stowed and
// 0.80001 places it.
TEST(Outriggers, PlacingNeedsADistanceAbove0_8Exactly) {
    CraneRig rig;
    rig.Step();
    ZelkCompactSupport& s = *rig.support;
    s.disFloat_FL = 0.8f, s.disFloat_FR = 0.80001f, s.disFloat_BL = 0.79f, s.disFloat_BR = 3;
    s.DetalsSupport();  // stows (the first action after start)
    s.DetalsSupport();  // places
    const bool placed[4] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        CornerRefs k = Corner(rig, i);
        EXPECT_EQ(k.standObj.gameObject().parent() == &k.placeLift.gameObject(), placed[i]) << "corner " << i;
    }
}

// Block flag: stand under the jack and beam distance below 0.4 (the last measured value).
struct BlockCase {
    const char* name;
    bool underJack;
    float distance;
    // The expected flag, where false is the blocked state and true leaves the beam free to open.
    bool block;
};

class BlockFlag : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockFlag, NeedsTheStandUnderTheJackAndAShortBeam) {
    const BlockCase& c = GetParam();
    CraneRig rig;
    rig.Step();
    rig.support->disFloat_FL = c.distance;  // powered off: not measured, the value stands
    if (c.underJack) Corner(rig, 0).standObj.gameObject().SetParent(&Corner(rig, 0).placeLift.gameObject());
    rig.Step();
    EXPECT_EQ(rig.support->block_FL, c.block);
}

// Either condition alone leaves the flag true: a stand under the jack at 0.4, or a short beam at
// 0.2 with its stand stowed. Only both together turn it false.
INSTANTIATE_TEST_SUITE_P(Crane, BlockFlag,
                         ::testing::Values(BlockCase{"under_0_39", true, 0.39f, false},
                                           BlockCase{"under_0_4", true, 0.4f, true},
                                           BlockCase{"under_0_2", true, 0.2f, false},
                                           BlockCase{"stowed_0_2", false, 0.2f, true}),
                         CaseName());

TEST(Outriggers, StandKeyDoesNothingWhilePoweredOff) {
    CraneRig rig;
    rig.Step();
    const bool before = FieldOf<bool>(*rig.support, "detalsSupport");
    rig.Hold({keys::stand});
    rig.Step();
    EXPECT_EQ(FieldOf<bool>(*rig.support, "detalsSupport"), before);
}

// The beam is really 1.3 open, but while the crane is off the distance stays 0, so the stand under
// the jack makes the flag false. Once powered, the same pose measures 1.3, above 0.4, and the flag
// turns true.
TEST(Outriggers, DistancesAreOnlyMeasuredWhilePowered) {
    CraneRig rig;
    rig.Step();
    eng::Transform& beam = Corner(rig, 0).beam;
    beam.SetLocalPosition({-2.3f, beam.localPosition().y, beam.localPosition().z});
    Corner(rig, 0).standObj.gameObject().SetParent(&Corner(rig, 0).placeLift.gameObject());
    rig.Step();
    EXPECT_FLOAT_EQ(rig.support->disFloat_FL, 0.0f);  // the last (scene) value stands
    EXPECT_FALSE(rig.support->block_FL);              // and the flag is computed from it
    rig.crane->sistemgel();
    rig.Step();
    EXPECT_NEAR(rig.support->disFloat_FL, 1.3f, 1e-5f);
    EXPECT_TRUE(rig.support->block_FL);
}

TEST(Outriggers, DeselectedCornersKeepTheirStands) {
    CraneRig rig;
    rig.PowerOn();
    for (int i = 0; i < 4; ++i) {
        eng::Transform& beam = Corner(rig, i).beam;
        // 2.5 from the centre is 1.5 open, well past the 0.8 limit, so a stand that stays put does
        // so because its corner is deselected. The step after the loop measures these distances
        // before the first placing.
        beam.SetLocalPosition({kSide[i] * 2.5f, beam.localPosition().y, beam.localPosition().z});
    }
    rig.Step();
    rig.support->ButtonFR();  // next action places
    rig.support->DetalsSupport();
    EXPECT_EQ(Corner(rig, 0).standObj.gameObject().parent(), &Corner(rig, 0).placeLift.gameObject());
    EXPECT_EQ(Corner(rig, 1).standObj.gameObject().parent(), &Corner(rig, 1).placeCrane.gameObject());
    rig.support->DetalsSupport();  // stows the selected ones
    EXPECT_EQ(Corner(rig, 0).standObj.gameObject().parent(), &Corner(rig, 0).placeCrane.gameObject());
    // Swaps the roles of the two corners: FR is selected again and FL is left out. Now FR must be
    // placed while FL stays stowed, so the rule isn't tied to one corner.
    rig.support->ButtonFR();
    rig.support->ButtonFL();  // deselect FL: place next, FR only
    rig.support->DetalsSupport();
    EXPECT_EQ(Corner(rig, 1).standObj.gameObject().parent(), &Corner(rig, 1).placeLift.gameObject());
    EXPECT_EQ(Corner(rig, 0).standObj.gameObject().parent(), &Corner(rig, 0).placeCrane.gameObject());
}

}  // namespace
