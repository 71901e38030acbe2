// Telescoping: sections in order one frame apart, both directions from section 1,
// the drums and their exact stop values, the distance display and the touch path.
#include <gtest/gtest.h>

#include "tests/game/crane/crane_rig.h"

using namespace crane_test;
using eng::Vec3;

namespace {

eng::Transform& Section(CraneRig& rig, int i) {
    eng::Ref<eng::Transform>* s[] = {&rig.crane->arrow1, &rig.crane->arrow2, &rig.crane->arrow3, &rig.crane->arrow4};
    return **s[i];
}

float Travel(CraneRig& rig, int i) { return Section(rig, i).localPosition().z; }

// Frame (counted from 0 with the key held) in which each section first moved and in
// which it reached its end.
struct Timeline {
    std::vector<int> first = std::vector<int>(4, -1), arrived = std::vector<int>(4, -1);
};

Timeline WatchSections(CraneRig& rig, int frames, float end) {
    Timeline t;
    std::vector<float> last(4);
    for (int i = 0; i < 4; ++i) last[i] = Travel(rig, i);
    for (int f = 0; f < frames; ++f) {
        rig.Step();
        for (int i = 0; i < 4; ++i) {
            if (t.first[i] < 0 && Travel(rig, i) != last[i]) t.first[i] = f;
            if (t.arrived[i] < 0 && Travel(rig, i) == end && last[i] != end) t.arrived[i] = f;
            last[i] = Travel(rig, i);
        }
    }
    return t;
}

struct TeleCase {
    const char* name;
    bool outward;  // toward the max set
};

class Telescoping : public ::testing::TestWithParam<TeleCase> {};

TEST_P(Telescoping, SectionsSlideOneAfterAnotherFromSectionOne) {
    const bool out = GetParam().outward;
    CraneRig rig;
    rig.PowerOn();
    rig.ReleaseHook();
    if (!out) {
        for (int i = 0; i < 4; ++i) Section(rig, i).SetLocalPosition({0, 0, kSectionTravel});
        rig.Step();  // records the extended sections
    }
    rig.Hold({out ? keys::teleOut : keys::teleHome, keys::teleMod});
    // speed 5 and travel 7.875: 79 frames of 0.02 s per section; the next starts one frame later.
    const Timeline t = WatchSections(rig, 400, out ? kSectionTravel : 0.0f);
    EXPECT_EQ(t.first[0], 0);
    EXPECT_EQ(t.arrived[0], 78);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(t.first[i], t.arrived[i - 1] + 1) << "section " << i + 1;
        EXPECT_EQ(t.arrived[i], t.first[i] + 78) << "section " << i + 1;
    }
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Travel(rig, i), out ? kSectionTravel : 0.0f);
    EXPECT_EQ(rig.crane->disArrowInt, out ? 113 : 0);
    EXPECT_EQ(rig.crane->distanceArrow->text, out ? "113" : "0");
    EXPECT_EQ(rig.crane->aF->color, shared::kActive);
}

INSTANTIATE_TEST_SUITE_P(Crane, Telescoping, ::testing::Values(TeleCase{"out", true}, TeleCase{"home", false}),
                         CaseName());

TEST(CraneTelescoping, ReleasingTheKeyTurnsTheLampAmber) {
    CraneRig rig;
    rig.PowerOn();
    rig.ReleaseHook();
    rig.Hold({keys::teleOut, keys::teleMod});
    rig.Run(0.2);
    rig.Release({keys::teleOut});
    rig.Step();
    EXPECT_EQ(rig.crane->aF->color, shared::kIdle);
}

TEST(CraneTelescoping, NothingMovesWithTheHookStowedOrPowerOff) {
    for (bool powered : {false, true}) {
        CraneRig rig;
        if (powered)
            rig.PowerOn();
        else
            rig.ReleaseHook();
        rig.Hold({keys::teleOut, keys::teleMod});
        rig.Run(0.5);
        EXPECT_FLOAT_EQ(Travel(rig, 0), 0.0f) << "powered " << powered;
    }
}

// Drums: turn while the display differs from the end value of the direction, never
// while the winch has them.
struct DrumCase {
    const char* name;
    bool outward;
    int display;
    bool winchTurning;
    bool turn;
};

class Drums : public ::testing::TestWithParam<DrumCase> {};

TEST_P(Drums, TurnUnlessAtTheEndValueOrWinching) {
    const DrumCase& c = GetParam();
    CraneRig rig;
    rig.Step();
    rig.ReleaseHook();
    rig.crane->disArrowInt = c.display;  // the crane is off: the display keeps this value
    rig.crane->rotCable2_Bool = c.winchTurning;
    const eng::Quat d1 = rig.crane->rotCable1->localRotation(), d2 = rig.crane->rotCable2->localRotation();
    if (c.outward)
        rig.crane->kod_kodukisalt();
    else
        rig.crane->kod_koduzat();
    const float turned1 = eng::AngleBetween(d1, rig.crane->rotCable1->localRotation());
    EXPECT_NEAR(turned1, c.turn ? 90 * 0.02f : 0.0f, 1e-3f);
    EXPECT_NEAR(eng::AngleBetween(d2, rig.crane->rotCable2->localRotation()), turned1, 1e-4f);
    if (c.turn) {  // the drums turn opposite ways, and the other way round when going out
        const eng::Vec3 up1 = rig.crane->rotCable1->localRotation() * eng::Dir::Up;
        EXPECT_EQ(up1.z < 0, c.outward) << "drum 1 up " << up1.z;
        const eng::Vec3 up2 = rig.crane->rotCable2->localRotation() * eng::Dir::Up;
        EXPECT_EQ(up2.z > 0, c.outward);
    }
    if (c.outward) {
        EXPECT_GT(Travel(rig, 0), 0.0f);  // the section moves either way
    }
}

INSTANTIATE_TEST_SUITE_P(Crane, Drums,
                         ::testing::Values(DrumCase{"out_at_113", true, 113, false, false},
                                           DrumCase{"out_at_112", true, 112, false, true},
                                           DrumCase{"out_at_114", true, 114, false, true},
                                           DrumCase{"home_at_0", false, 0, false, false},
                                           DrumCase{"home_at_1", false, 1, false, true},
                                           DrumCase{"out_while_winching", true, 50, true, false},
                                           DrumCase{"home_while_winching", false, 50, true, false}),
                         CaseName());

TEST(CraneTelescoping, DrumsStopAtFullExtensionWithTheKeyStillHeld) {
    CraneRig rig;
    rig.PowerOn();
    rig.ReleaseHook();
    rig.Hold({keys::teleOut, keys::teleMod});
    rig.Run(8);
    ASSERT_EQ(rig.crane->disArrowInt, 113);
    const eng::Quat d1 = rig.crane->rotCable1->localRotation();
    rig.Run(0.5);
    EXPECT_EQ(rig.crane->rotCable1->localRotation(), d1);
}

TEST(CraneTelescoping, TouchWhilePoweredOffUsesStaleRecordsAndDisplay) {
    CraneRig rig;
    rig.Step();
    rig.ReleaseHook();
    for (int f = 0; f < 120; ++f) rig.crane->kod_kodukisalt();  // 120 x 0.1: section 1 at its end
    EXPECT_FLOAT_EQ(Travel(rig, 0), kSectionTravel);
    EXPECT_FLOAT_EQ(Travel(rig, 1), 0.0f);  // no powered frame recorded section 1's arrival
    EXPECT_EQ(rig.crane->disArrowInt, 0);
    EXPECT_EQ(rig.crane->distanceArrow->text, "");
    rig.crane->sistemgel();
    rig.Step();  // powered frame: records and measures
    EXPECT_EQ(rig.crane->disArrowInt, int(kSectionTravel * 3.6f));
    EXPECT_FLOAT_EQ(Travel(rig, 1), 0.0f);
    rig.crane->kod_kodukisalt();
    EXPECT_GT(Travel(rig, 1), 0.0f);
}

TEST(CraneTelescoping, BoomDistanceReadsAcrossTheLuffedBoom) {
    CraneRig rig;
    rig.PowerOn();
    rig.ReleaseHook();
    rig.crane->arrowUp_Float = 0;
    rig.Hold({keys::luffUp, keys::luffMod, keys::teleOut, keys::teleMod});
    rig.Run(10);
    EXPECT_GT(rig.crane->arrowUp_Float, 60.0f);
    EXPECT_EQ(rig.crane->disArrowInt, 113);
    EXPECT_NEAR(FieldOf<float>(*rig.crane, "disArrowFloat"), 4 * kSectionTravel, 1e-3f);
}

}  // namespace
