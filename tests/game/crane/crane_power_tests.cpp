// Power on and off, the boom rest, the panel and the work lights, the pitch pull,
// and the information panel's six warnings with its slide.
#include <gtest/gtest.h>

#include "tests/game/crane/crane_rig.h"

using namespace crane_test;

namespace {

const char* const kBoomNotHome = "CRANE ARROW SHOULD BE IN ORIGINAL POSITION";
const char* const kUnhook = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";

bool AnyLightOn(CraneRig& rig) {
    for (auto& l : rig.crane->lightCrane)
        if (l->enabled()) return true;
    return false;
}

TEST(CranePower, OnAndOffSwitchTheCarrierPanelAndBoomRest) {
    CraneRig rig;
    rig.Step();
    EXPECT_FALSE(rig.crane->onCraneCom_Bool);
    rig.Hold({keys::power});
    rig.Step();
    EXPECT_TRUE(rig.crane->onCraneCom_Bool);
    // Carrier power is the reverse of crane power: false while the crane runs, true again once it
    // is switched off below.
    EXPECT_FALSE(rig.car->powerCarBool);
    EXPECT_FLOAT_EQ(rig.car->pitchSoundCrane, 1.05f);
    EXPECT_EQ(rig.crane->powerCrane->color, shared::kPowerOn);
    for (auto& im : rig.crane->panelCrane) EXPECT_TRUE(im->enabled());
    EXPECT_TRUE(rig.crane->displayRot->enabled());
    EXPECT_NEAR(eng::AngleBetween(rig.crane->boomStand->localRotation(), eng::AngleAxis(-68, eng::Dir::Right)), 0,
                1e-3f);
    EXPECT_EQ(rig.crane->RunningSequences("LightCrane"), 1);
    // The key goes up for a whole frame so that the second hold is a fresh press and not a
    // continuation of the first.
    rig.Release({keys::power});
    rig.Step();
    rig.Hold({keys::power});  // boom home: the key switches off
    rig.Step();
    EXPECT_FALSE(rig.crane->onCraneCom_Bool);
    EXPECT_TRUE(rig.car->powerCarBool);
    EXPECT_FLOAT_EQ(rig.car->pitchSoundCrane, 0.9f);
    EXPECT_EQ(rig.crane->powerCrane->color, eng::Colors::White);
    for (auto& im : rig.crane->panelCrane) EXPECT_FALSE(im->enabled());
    EXPECT_FALSE(rig.crane->distanceArrow->enabled());
    EXPECT_FALSE(rig.crane->panelInfoText->enabled());
    EXPECT_EQ(rig.crane->boomStand->localRotation(), eng::QuatIdentity());
    EXPECT_EQ(rig.crane->RunningSequences("LightCrane"), 0);
    EXPECT_FALSE(AnyLightOn(rig));
}

// The power key switches off only with the boom home; the on-screen button always does.
struct PowerOffCase {
    const char* name;
    float dial;       // slewing dial, degrees
    float luffDial;   // displayArrow
    float sectionOut;  // travel of section 1
    bool keySwitchesOff;
};

class PowerOff : public ::testing::TestWithParam<PowerOffCase> {};

TEST_P(PowerOff, KeyNeedsTheBoomHomeButtonDoesNot) {
    const PowerOffCase& c = GetParam();
    // Each way of switching off gets its own rig, since the first pass may leave the crane off.
    for (bool byButton : {false, true}) {
        CraneRig rig;
        rig.PowerOn();
        FieldOf<float>(*rig.crane, "rotationImage") = c.dial;
        rig.crane->displayArrow = c.luffDial;
        rig.crane->arrow1->SetLocalPosition({0, 0, c.sectionOut});
        rig.Step();
        if (byButton) {
            rig.crane->sistemgel();
            EXPECT_FALSE(rig.crane->onCraneCom_Bool) << c.name;
            continue;
        }
        rig.Hold({keys::power});
        rig.Run(0.1);
        EXPECT_EQ(rig.crane->onCraneCom_Bool, !c.keySwitchesOff) << c.name;
        if (!c.keySwitchesOff) {
            EXPECT_EQ(rig.crane->panelInfoText->text, kBoomNotHome);
        }
    }
}

// The slewing dial has some slack, as 1 degree still counts as home and 5 does not, while a
// luffing dial of 0.5 is already too much. Each refused row moves just one of the three values, so
// a failure points to its condition.
INSTANTIATE_TEST_SUITE_P(Crane, PowerOff,
                         ::testing::Values(PowerOffCase{"home", 0, 0, 0, true},
                                           PowerOffCase{"near_center", 1, 0, 0, true},
                                           PowerOffCase{"turned_5", 5, 0, 0, false},
                                           PowerOffCase{"luffed", 0, 0.5f, 0, false},
                                           PowerOffCase{"display_3", 0, 0, 0.9f, false}),
                         CaseName());

TEST(CraneWorkLights, BlinkWithTwiceTheStepAfterOneStepOff) {
    CraneRig rig;
    rig.Step();
    rig.crane->sistemgel();  // speedLight 0.5 s
    std::vector<std::pair<double, bool>> seen;
    for (int f = 1; f <= 150; ++f) {
        rig.Step();
        seen.push_back({f * 0.02, AnyLightOn(rig)});
    }
    for (auto [t, on] : seen) {
        // With a step of 0.5 s the lights stay dark until 0.5 s, then burn in every second half
        // second. At 0.98 s the quotient is about 1.96, cut to 1, so on; at 1.00 s it is 2.002,
        // cut to 2, so off. The added 0.001 keeps a time that rounds to just below a switching
        // point from falling into the earlier half second.
        const bool expected = t > 0.49 && int((t + 0.001) / 0.5) % 2 == 1;
        EXPECT_EQ(on, expected) << "at " << t << " s";
    }
    rig.crane->sistemgel();
    rig.Run(1.5);
    EXPECT_FALSE(AnyLightOn(rig));
}

// The blinking runs as a sequence of its own, so disabling the component must not stop it.
TEST(CraneWorkLights, KeepBlinkingWhenTheComponentIsDisabled) {
    CraneRig rig;
    rig.PowerOn();
    rig.crane->SetEnabled(false);
    int changes = 0;
    bool last = AnyLightOn(rig);
    for (int f = 0; f < 150; ++f) {
        rig.Step();
        // The two states just differed, so !last is the new one. With a change every 0.5 s about
        // six are due in 3 s; asking for five leaves room for one at the edge.
        if (AnyLightOn(rig) != last) ++changes, last = !last;
    }
    EXPECT_GE(changes, 5);
    EXPECT_TRUE(rig.crane->onCraneCom_Bool);
}

TEST(CranePitch, EachMotionPullsTowardOnePointNineFive) {
    CraneRig rig;
    rig.PowerOn();
    rig.engine->pitch = 1.0f;
    rig.crane->SoundPitchCrane();
    // One pull covers 0.8 * dt of the gap to 1.95: from 1.0 with dt 0.02 that is 0.95 * 0.016 =
    // 0.0152, giving 1.0152. The call comes between frames and so uses the time step of the frame
    // PowerOn ran.
    EXPECT_NEAR(rig.engine->pitch, 1.0f + 0.95f * 0.8f * 0.02f, 1e-6f);
    rig.Private("arrow_FloatCabin") = 10;
    rig.Hold({keys::slideOut, keys::slideMod});
    float last = rig.engine->pitch;
    for (int f = 0; f < 20; ++f) {
        rig.Step();
        EXPECT_GT(rig.engine->pitch, last);
        last = rig.engine->pitch;
    }
    EXPECT_LT(last, 1.95f);
}

// The six warnings: each trigger, its message, the panel opening.
struct WarnCase {
    const char* name;
    std::vector<eng::Key> keys;
    float cabin;
    bool hookReleased;
    bool standBlocksFL;
    bool boomOut;
    const char* message;  // nullptr: no warning
    int fontSize;
};

class Warnings : public ::testing::TestWithParam<WarnCase> {};

TEST_P(Warnings, ShowTheirMessageAndOpenThePanel) {
    const WarnCase& c = GetParam();
    CraneRig rig;
    rig.PowerOn();
    rig.Private("arrow_FloatCabin") = c.cabin;
    if (c.hookReleased) rig.ReleaseHook();
    if (c.boomOut) rig.crane->displayArrow = 20;
    if (c.standBlocksFL) {
        // The stand is in the way when it hangs at the jack's point; the rig builds it stowed at
        // the deck point instead.
        rig.support->supportDetFL->gameObject().SetParent(&rig.support->pointLiftFL->gameObject());
        rig.support->disFloat_FL = 0.2f;
    }
    for (eng::Key k : c.keys) rig.input.PressKey(k);
    rig.Run(0.1);
    const bool panelOpens = c.message != nullptr;
    // The flag reads the other way round: true means the panel is shut or closing, false that a
    // warning holds it open.
    EXPECT_EQ(rig.PrivateBool("panelInfo_Bool"), !panelOpens);
    if (panelOpens) {
        EXPECT_EQ(rig.crane->panelInfoText->text, c.message);
        EXPECT_GT(rig.PanelPosition().y, -60.0f);
    } else {
        EXPECT_EQ(rig.crane->panelInfoText->text, "");
    }
    EXPECT_EQ(rig.crane->panelInfoText->fontSize, c.fontSize);
}

using eng::Key;
// The cabin heights come in pairs around a limit: turning warns at 9.0 and not at 9.345, sliding
// warns at 6.0 and not at 6.33. The rows about other warnings release the hook so that the hook
// checks stay out of the result.
INSTANTIATE_TEST_SUITE_P(
    Crane, Warnings,
    ::testing::Values(
        WarnCase{"turn_low_cabin", {keys::slewLeft, keys::slewMod}, 9.0f, true, false, false,
                 "LIFT THE CABIN BEFORE TURNING THE CRANE", 18},
        WarnCase{"turn_cabin_between", {keys::slewRight, keys::slewMod}, 9.345f, true, false, false, nullptr, 18},
        WarnCase{"slide_low_cabin", {keys::slideOut, keys::slideMod}, 6.0f, true, false, false, "LIFT CABIN", 18},
        WarnCase{"slide_cabin_6_33", {keys::slideHome, keys::slideMod}, 6.33f, true, false, false, nullptr, 18},
        WarnCase{"open_blocked_beam", {keys::open, keys::beams}, 12, true, true, false,
                 "REMOVE THE STAND UNDER THE SUPPORT", 18},
        WarnCase{"open_free_beams", {keys::open, keys::beams}, 12, true, false, false, nullptr, 18},
        WarnCase{"power_key_boom_out", {keys::power}, 12, true, false, true, kBoomNotHome, 18},
        WarnCase{"luff_hook_stowed", {keys::luffDown, keys::luffMod}, 0, false, false, false, kUnhook, 18},
        // with the cabin above 9.34 the sixth check, sharing the hook flag, closes it again at once
        WarnCase{"luff_hook_stowed_cabin_up", {keys::luffDown, keys::luffMod}, 12, false, false, false, nullptr, 18},
        WarnCase{"telescope_hook_stowed", {keys::teleOut, keys::teleMod}, 0, false, false, false, kUnhook, 18},
        WarnCase{"turn_hook_stowed", {keys::slewLeft, keys::slewMod}, 9.5f, false, false, false, kUnhook, 13},
        WarnCase{"turn_hook_released", {keys::slewLeft, keys::slewMod}, 9.5f, true, false, false, nullptr, 18}),
    CaseName());

// The warning does not block the motion: 0.5 s at a speed of 10 takes 20 down to 15 while the
// message shows. The cabin stays low here, as above 9.34 the message would be closed again.
TEST(CraneInfoPanel, LuffingDownWithTheHookStowedLowersAndWarns) {
    CraneRig rig;
    rig.PowerOn();
    rig.crane->arrowUp_Float = 20;
    rig.crane->displayArrow = 20;
    rig.Hold({keys::luffDown, keys::luffMod});
    rig.Run(0.5);
    EXPECT_NEAR(rig.crane->arrowUp_Float, 15, 1e-3f);
    EXPECT_EQ(rig.crane->panelInfoText->text, kUnhook);
}

TEST(CraneInfoPanel, SlidesShutAndClearsItsTextAfterTheWarning) {
    CraneRig rig;
    rig.PowerOn();
    rig.Hold({keys::slewLeft, keys::slewMod});
    rig.Run(0.4);  // 500 units/s: open at 40 after 0.2 s
    EXPECT_EQ(rig.PanelPosition(), eng::Vec2(135.786f, 40));
    // Breaking the chord is enough to end the warning, though the modifier stays down. The next
    // frame already moves the panel from 40 to 30 while the text remains.
    rig.Release({keys::slewLeft});
    rig.Step();
    EXPECT_TRUE(rig.PrivateBool("panelInfo_Bool"));
    EXPECT_EQ(rig.crane->panelInfoText->text, "LIFT THE CABIN BEFORE TURNING THE CRANE");
    rig.Run(0.16);  // 8 more frames of 10 units: one short of closed
    EXPECT_FLOAT_EQ(rig.PanelPosition().y, -50);
    EXPECT_NE(rig.crane->panelInfoText->text, "");
    // The tenth frame covers the last 10 units, and only on arrival at -60 is the text cleared.
    rig.Step();
    EXPECT_FLOAT_EQ(rig.PanelPosition().y, -60);
    EXPECT_EQ(rig.crane->panelInfoText->text, "");
}

TEST(CraneInfoPanel, FontSizeThirteenStaysForLaterMessages) {
    CraneRig rig;
    rig.PowerOn();
    // At this height the low-cabin check is quiet, and turning with the hook stowed gives the one
    // message that sets size 13.
    rig.Private("arrow_FloatCabin") = 9.5f;
    rig.Hold({keys::slewLeft, keys::slewMod});
    rig.Run(0.1);
    ASSERT_EQ(rig.crane->panelInfoText->fontSize, 13);
    rig.Release({keys::slewLeft, keys::slewMod});
    rig.Private("arrow_FloatCabin") = 5;
    rig.Hold({keys::slideOut, keys::slideMod});
    rig.Run(0.1);
    EXPECT_EQ(rig.crane->panelInfoText->text, "LIFT CABIN");
    EXPECT_EQ(rig.crane->panelInfoText->fontSize, 13);
}

TEST(CraneInfoPanel, ALaterWarningTakesOverAndTheFlagsFollow) {
    CraneRig rig;
    rig.PowerOn();
    rig.crane->displayArrow = 5;
    rig.Hold({keys::slewLeft, keys::slewMod, keys::power});  // checks 1 and 4 both hold
    rig.Run(0.1);
    EXPECT_EQ(rig.crane->panelInfoText->text, kBoomNotHome);
    // The flag of the warning on show is false, while the flag of the turning warning it replaced
    // reads true.
    EXPECT_FALSE(rig.PrivateBool("startCrane_S1"));
    EXPECT_TRUE(rig.PrivateBool("arrowRot_S1"));
    EXPECT_FALSE(rig.PrivateBool("panelInfo_Bool"));
    EXPECT_TRUE(rig.crane->onCraneCom_Bool);
}

// With power on, the same chord opens the panel because the cabin starts low; here only the power
// is lacking.
TEST(CraneInfoPanel, NoChecksWhilePoweredOff) {
    CraneRig rig;
    rig.Hold({keys::slewLeft, keys::slewMod});
    rig.Run(0.2);
    EXPECT_TRUE(rig.PrivateBool("panelInfo_Bool"));
    EXPECT_EQ(rig.crane->panelInfoText->text, "");
}

}  // namespace
