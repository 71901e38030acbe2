// The hook: release and stow, the winch, the hookable ray and the bagla / coz flags.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/crane/hook_rig.h"

using eng::Vec3;
using hook_test::FieldOf;
using hook_test::HookRig;
namespace keys = hook_test::keys;
namespace motion = eng::configurable_joint_motion;

namespace {

// Both signs are needed because bagla and coz change the flag without touching the body, so the
// two can disagree.
bool Released(HookRig& r) { return r.HookBody() != nullptr && !r.hook->onHook_Bool; }

}  // namespace

TEST(HookRelease, ReleasingHangsTheHookOnTheBoomHead) {
    HookRig r;
    // Set before the release, to show that the new joint takes its limit from the stored rope
    // length.
    r.Rope() = 1.5f;
    r.ReleaseHook();
    eng::Rigidbody* body = r.HookBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 20.0f);
    EXPECT_FLOAT_EQ(body->drag, 1.1f);
    auto* pull = r.hookObj->GetComponent<eng::ConstantForce>();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->force, Vec3(0, -0.01f, 0));
    auto* joint = r.hookObj->GetComponent<eng::ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // The hook may move along the rope up to the limit and swing about x and z, but it cannot
    // drift sideways from the joint or twist about the rope.
    EXPECT_EQ(joint->xMotion, motion::Locked);
    EXPECT_EQ(joint->yMotion, motion::Limited);
    EXPECT_EQ(joint->zMotion, motion::Locked);
    EXPECT_EQ(joint->angularXMotion, motion::Free);
    EXPECT_EQ(joint->angularYMotion, motion::Locked);
    EXPECT_EQ(joint->angularZMotion, motion::Free);
    EXPECT_TRUE(joint->connectedBody == r.head->GetComponent<eng::Rigidbody>());
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    EXPECT_EQ(joint->anchor, Vec3(0, 2.39f, 0));
    // Together with the anchor this gives the rig's offset from head to rope point: -0.5 - 2.39 =
    // -2.89 at rope length 0.
    EXPECT_EQ(joint->connectedAnchor, Vec3(0, -0.5f, 0.06f));
    EXPECT_FLOAT_EQ(joint->linearLimit.limit, 1.5f);
    EXPECT_TRUE(r.marker->activeSelf());
    EXPECT_FALSE(r.hook->onHook_Bool);
    EXPECT_TRUE(r.crane->HookReleased());
}

// One way of asking for release: craneMode is whether the crane canvas is enabled, and byKey
// chooses the stow key over the button.
struct ReleaseCase {
    const char* name;
    bool powered;
    bool craneMode;
    bool byKey;
    bool releases;
};

class HookReleaseBy : public ::testing::TestWithParam<ReleaseCase> {};

// The marker must agree with the body and flag, so a refused release leaves no trace on the
// ground.
TEST_P(HookReleaseBy, PowerDecidesAndCraneModeDoesNot) {
    const ReleaseCase& c = GetParam();
    HookRig r;
    r.crane->onCraneCom_Bool = c.powered;
    r.craneCanvas->SetEnabled(c.craneMode);
    if (c.byKey)
        r.Tap(keys::stow);
    else
        r.ReleaseHook();
    EXPECT_EQ(Released(r), c.releases);
    EXPECT_EQ(r.marker->activeSelf(), c.releases);
}

INSTANTIATE_TEST_SUITE_P(Cases, HookReleaseBy,
                         ::testing::Values(ReleaseCase{"key_powered", true, true, true, true},
                                           ReleaseCase{"button_powered", true, true, false, true},
                                           ReleaseCase{"key_unpowered", false, true, true, false},
                                           ReleaseCase{"button_unpowered", false, true, false, false},
                                           ReleaseCase{"key_in_truck_mode", true, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// moveBoom upsets a single condition on an otherwise stowable crane, so a failing case names the
// condition that was missed.
struct StowCase {
    const char* name;
    std::function<void(HookRig&)> moveBoom;
    bool stows;
};

class HookStow : public ::testing::TestWithParam<StowCase> {};

// A refused stow must leave the hook whole, with joint, pull and marker still there; an accepted
// one must remove them all.
TEST_P(HookStow, OnlyWithTheBoomHome) {
    const StowCase& c = GetParam();
    HookRig r;
    r.ReleaseHook();
    r.Run(0.5);
    c.moveBoom(r);
    r.Tap(keys::stow);
    EXPECT_EQ(Released(r), !c.stows);
    EXPECT_EQ(r.hookObj->GetComponent<eng::ConfigurableJoint>() == nullptr, c.stows);
    EXPECT_EQ(r.hookObj->GetComponent<eng::ConstantForce>() == nullptr, c.stows);
    EXPECT_EQ(r.marker->activeSelf(), !c.stows);
    if (c.stows) {
        // Stowing puts the hook back exactly on its rest. Comparing local rotations works although
        // the parents differ, because Upper is unturned when the boom is home.
        EXPECT_LT(eng::Distance(r.hookObj->transform().position(), r.rest->position()), 1e-4f);
        EXPECT_LT(eng::AngleBetween(r.hookObj->transform().localRotation(), r.rest->localRotation()), 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookStow,
    ::testing::Values(StowCase{"boom_home", [](HookRig&) {}, true},
                      StowCase{"two_degrees_off_centre",
                               [](HookRig& r) {
                                   // The crane component is disabled, so giving the command is not
                                   // enough: the test also calls the slewing step itself. The
                                   // luffing case below does likewise.
                                   r.crane->kod_sag();  // 100 deg/s for one 0.02 s frame
                                   r.crane->RotationCrane();
                                   ASSERT_EQ(r.crane->displayRot->text, "NO");
                                   ASSERT_NEAR(eng::AngleBetween(r.upper->localRotation(), eng::QuatIdentity()), 2,
                                               1e-3);
                               },
                               false},
                      StowCase{"luffing_dial_above_0",
                               [](HookRig& r) {
                                   r.crane->kod_kolkaldir();
                                   r.crane->ArrowUp();
                                   ASSERT_GT(r.crane->displayArrow, 0);
                               },
                               false},
                      StowCase{"distance_above_0", [](HookRig& r) { r.crane->disArrowInt = 1; }, false},
                      StowCase{"unpowered", [](HookRig& r) { r.crane->onCraneCom_Bool = false; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two pieces of hook state are treated differently by a stow: the rope length is kept, while the
// eased anchor goes back to 2.39.
TEST(HookStow, RopeLengthOutlivesStowAndReleaseAndTheAnchorResets) {
    HookRig r;
    r.ReleaseHook();
    r.crane->arrowUp_Float = 10;  // boom off its zero angle: the anchor eases down
    r.PayOut(1.0);
    const float rope = r.Rope();
    EXPECT_NEAR(rope, 2.0f, 0.05f);
    // One second of easing at 0.6 per second brings the anchor to about 1.79, under the 1.89 asked
    // for here, so the later reset is a real change.
    EXPECT_LT(FieldOf<float>(*r.hook, "anchorHook"), 2.39f - 0.5f);
    // With the boom still raised, the anchor would start easing again in the frames of the second
    // tap and miss 2.39.
    r.crane->arrowUp_Float = 0;
    r.Tap(keys::stow);
    ASSERT_FALSE(Released(r));
    r.Tap(keys::stow);
    ASSERT_TRUE(Released(r));
    EXPECT_FLOAT_EQ(r.Rope(), rope);
    EXPECT_FLOAT_EQ(FieldOf<float>(*r.hook, "anchorHook"), 2.39f);
}

TEST(HookAnchor, EasesDownToJustBelow133WhileTheBoomIsRaised) {
    HookRig r;
    r.ReleaseHook();
    r.Run(1.0);
    EXPECT_FLOAT_EQ(FieldOf<float>(*r.hook, "anchorHook"), 2.39f);  // boom at 0: no easing
    r.crane->arrowUp_Float = 5;
    r.Run(1.0);
    EXPECT_NEAR(FieldOf<float>(*r.hook, "anchorHook"), 2.39f - 0.6f, 0.02f);
    r.Run(3.0);
    const float low = FieldOf<float>(*r.hook, "anchorHook");
    EXPECT_LE(low, 1.33f);
    // The threshold is tested before a step is taken, so the last step may overshoot by up to one
    // frame's worth, 0.6 * 0.02 = 0.012. The result lies between about 1.318 and 1.33.
    EXPECT_GT(low, 1.33f - 0.6f * 0.02f - 1e-4f);
    r.Run(0.1);  // the physics step writes the eased anchor to the joint
    EXPECT_FLOAT_EQ(r.hookObj->GetComponent<eng::ConfigurableJoint>()->anchor.y, low);
}

// --- Winch ---

struct WinchCase {
    // drive sets the input once and leaves it held for the whole run.
    const char* name;
    std::function<void(HookRig&)> drive;
    float direction;  // +1 pays out, -1 reels in, 0 no change
};

class HookWinch : public ::testing::TestWithParam<WinchCase> {};

TEST_P(HookWinch, KeysTouchAndJoystick) {
    const WinchCase& c = GetParam();
    HookRig r;
    r.ReleaseHook();
    // Starting at 2 leaves room to reel in: half a second ends at 1, clear of the stop at zero.
    r.Rope() = 2.0f;
    const eng::Quat drum = r.crane->rotCable2->localRotation();
    c.drive(r);
    r.Run(0.5);
    // Speed 2 for 0.5 s gives 3 when paying out, 1 when reeling in and 2 when nothing moves.
    const float expected = 2.0f + c.direction * 2.0f * 0.5f;
    EXPECT_NEAR(r.Rope(), expected, 0.05f);
    EXPECT_EQ(r.crane->rotCable2_Bool, c.direction != 0);
    const float drumTurn = eng::AngleBetween(r.crane->rotCable2->localRotation(), drum);
    // The angle has no sign, so this checks how far the drum turned and not which way. The
    // tolerance of 2 degrees covers one frame of 1.8.
    EXPECT_NEAR(drumTurn, c.direction != 0 ? 90.0f * 0.5f : 0.0f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookWinch,
    ::testing::Values(
        WinchCase{"keys_pay_out", [](HookRig& r) { r.Hold({keys::hookMod, keys::payOut}); }, 1},
        WinchCase{"keys_reel_in", [](HookRig& r) { r.Hold({keys::hookMod, keys::reelIn}); }, -1},
        WinchCase{"keys_without_modifier", [](HookRig& r) { r.Hold({keys::payOut}); }, 0},
        WinchCase{"keys_in_truck_mode",
                  [](HookRig& r) {
                      // Disabling the crane canvas is what puts the rig in truck mode.
                      r.craneCanvas->SetEnabled(false);
                      r.Hold({keys::hookMod, keys::payOut});
                  },
                  0},
        WinchCase{"keys_unpowered",
                  [](HookRig& r) {
                      r.crane->onCraneCom_Bool = false;
                      r.Hold({keys::hookMod, keys::payOut});
                  },
                  0},
        WinchCase{"button_pays_out_unpowered",
                  [](HookRig& r) {
                      r.crane->onCraneCom_Bool = false;
                      r.hook->butonipuzat();
                  },
                  1},
        WinchCase{"button_reels_in", [](HookRig& r) { r.hook->butonipksalt(); }, -1},
        WinchCase{"button_with_crane_stopped",
                  [](HookRig& r) {
                      r.hook->blockRay_Bool = false;
                      r.hook->butonipuzat();
                  },
                  0},
        WinchCase{"joystick_right_pays_out", [](HookRig& r) { r.input.SetJoystick("vincyan", {0.6f, 0}); }, 1},
        WinchCase{"joystick_left_reels_in", [](HookRig& r) { r.input.SetJoystick("vincyan", {-0.6f, 0.2f}); }, -1},
        WinchCase{"joystick_in_dead_zone", [](HookRig& r) { r.input.SetJoystick("vincyan", {0.25f, 0.9f}); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HookWinch, JoystickLetGoStopsTheWinchItStarted) {
    HookRig r;
    r.ReleaseHook();
    r.input.SetJoystick("vincyan", {0.8f, 0});
    r.Run(0.2);
    r.input.SetJoystick("vincyan", {0, 0});
    // The hook needs one frame to see the centred stick, so the rope is read after it.
    r.Step();
    const float rope = r.Rope();
    r.Run(0.5);
    EXPECT_FLOAT_EQ(r.Rope(), rope);
    // If this flag stayed set, the winch would run on with nobody touching the stick.
    EXPECT_FALSE(r.hook->ipuzat);
}

TEST(HookWinch, PayingOutStopsWhileTheHookRestsOnTheGround) {
    HookRig r({0, 4, 3});  // rope point 1.11 above the ground at rope length 0
    r.ReleaseHook();
    r.Run(0.3);
    // The pay-out flag is never cleared in this test, so the rope can stop growing only because of
    // the ground contact.
    r.hook->butonipuzat();
    // True while the hook hangs free and false once it touches something. The reference is read
    // afresh in the loop after each step.
    bool& free = FieldOf<bool>(*r.hook, "hookOnCollision");
    // The block's underside starts 1.21 above the ground and descends at 2 per second, so contact
    // comes after about 30 frames; 200 is a cap that keeps a failure from looping on.
    for (int i = 0; i < 200 && free; ++i) r.Step();
    ASSERT_FALSE(free) << "the hook never touched the ground";
    r.Run(0.5);  // settle on the ground
    const float onGround = r.Rope();
    float lowest = 1e9f;
    // Two more seconds of commanded pay-out: the rope must not grow and the hook must not sink,
    // which the lowest height would reveal.
    for (int i = 0; i < 100; ++i) {
        r.Step();
        lowest = std::min(lowest, r.hookObj->transform().position().y);
    }
    EXPECT_FALSE(free);
    EXPECT_FLOAT_EQ(r.Rope(), onGround);
    EXPECT_GT(lowest, -0.1f - 0.03f);  // block bottom 0.1 above the hook's origin stays on the ground
}

// The winch checks for rope above 0 before it moves, then takes a whole step: 0.01 - 0.2 = -0.19.
// From there the next frames change nothing, although the keys are still held.
TEST(HookWinch, ReelingInEndsSlightlyBelowZeroAndStops) {
    HookRig r;
    r.ReleaseHook();
    r.Rope() = 0.01f;
    r.Hold({keys::hookMod, keys::reelIn});
    // A long frame makes the overshoot easy to see; at 0.02 s it would end at just -0.03.
    r.Step(0.1);
    EXPECT_NEAR(r.Rope(), 0.01f - 2.0f * 0.1f, 1e-5f);
    r.Step(0.1);
    r.Step(0.1);
    EXPECT_NEAR(r.Rope(), 0.01f - 2.0f * 0.1f, 1e-5f);
    EXPECT_FALSE(r.crane->rotCable2_Bool);
    // The stored length is negative, but the joint receives no less than 0.
    EXPECT_FLOAT_EQ(r.hookObj->GetComponent<eng::ConfigurableJoint>()->linearLimit.limit, 0.0f);
}

// --- Hookable ray ---

struct HookableCase {
    float below;  // top of the hookable box under the rope point
    bool shown;
};

class HookHookable : public ::testing::TestWithParam<HookableCase> {};

// A crate in reach lights the lamp first and is then replaced. The far cases therefore prove that
// button, lamp and name are cleared, not merely that they were never set.
TEST_P(HookHookable, ButtonAndLampWithin36) {
    const HookableCase& c = GetParam();
    HookRig r;
    r.ReleaseHook();
    r.Run(0.5);
    const Vec3 p = r.ropePoint->position();
    auto& near = r.AddHookable("Crate", p - Vec3(0, 3.5f, 0));
    r.Step();
    ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");
    ASSERT_TRUE(r.lamp->enabled());
    r.rt.Destroy(near);
    r.AddHookable("Pallet", p - Vec3(0, c.below, 0));
    r.Step();
    r.Step();
    EXPECT_EQ(r.lamp->enabled(), c.shown);
    EXPECT_EQ(r.connectButton->activeSelf(), c.shown);
    EXPECT_EQ(r.hook->nameSupportPaltform, c.shown ? "Pallet" : "");
    if (c.shown) {
        EXPECT_NEAR(r.hook->hitSupportPlatform.distance, c.below, 0.01f);
    }
}

// 3.5 and 3.7 close in on the reach of 3.6 from both sides.
INSTANTIATE_TEST_SUITE_P(Cases, HookHookable,
                         ::testing::Values(HookableCase{0.3f, true}, HookableCase{3.5f, true},
                                           HookableCase{3.7f, false}, HookableCase{8.0f, false}));

// One crate stays in place throughout while its layer and the started flag change in turn, so the
// ray's answer can depend on nothing else.
TEST(HookHookable, OnlyLayer12AndOnlyWhileTheCraneIsStarted) {
    HookRig r;
    r.ReleaseHook();
    r.Run(0.5);
    const Vec3 p = r.ropePoint->position();
    r.AddHookable("Crate", p - Vec3(0, 2, 0)).SetLayer(0);
    r.Step();
    EXPECT_EQ(r.hook->nameSupportPaltform, "");
    EXPECT_FALSE(r.lamp->enabled());
    r.rt.Find("Crate")->SetLayer(12);
    // The crate is now on the right layer, so the empty name comes from the flag alone.
    r.hook->blockRay_Bool = false;
    r.Run(0.1);
    EXPECT_EQ(r.hook->nameSupportPaltform, "");
    r.hook->blockRay_Bool = true;
    r.Step();
    EXPECT_EQ(r.hook->nameSupportPaltform, "Crate");
}

TEST(HookMarker, SitsOnTheGroundUnderTheRopePointFacingIntoIt) {
    HookRig r;
    r.ReleaseHook();
    r.Run(0.5);
    const Vec3 p = r.ropePoint->position();
    const Vec3 m = r.marker->transform().position();
    EXPECT_NEAR(m.x, p.x, 1e-3f);
    EXPECT_NEAR(m.z, p.z, 1e-3f);
    // The marker is held 0.01 above the surface it was projected onto.
    EXPECT_NEAR(m.y, 0.01f, 1e-4f);
    // A dot product above 0.9999 allows a tilt of about 0.8 degrees from straight down.
    EXPECT_GT(eng::Dot(r.marker->transform().forward(), -eng::Dir::Up), 0.9999f);
    // The ground lies at height 0, so the distance equals the rope point's own height.
    EXPECT_NEAR(r.hook->GroundDistance(), p.y, 1e-3f);
}

TEST(HookMarker, IgnoresAnAttachedLoadOnLayer8) {
    HookRig r;
    r.ReleaseHook();
    r.Run(0.5);
    const Vec3 p = r.ropePoint->position();
    r.AddHookable("Load", p - Vec3(0, 1, 0)).SetLayer(8);
    r.AddStand("Stand", p - Vec3(0, 3, 0));
    r.Step();
    // The stand is 3 below the rope point and the load 1 below; had the ray stopped at the load,
    // the marker would be 2 higher.
    EXPECT_NEAR(r.marker->transform().position().y, p.y - 3 + 0.01f, 1e-3f);
}

// --- bagla / coz ---

TEST(HookFlags, BaglaFreezesAReleasedHookInPlace) {
    HookRig r;
    r.ReleaseHook();
    r.Rope() = 1.0f;
    // bagla sets the flag to stowed but leaves body and joint in place, so the held keys, which
    // would otherwise add 1 to the rope, do nothing.
    r.hook->bagla();
    r.Hold({keys::hookMod, keys::payOut});
    r.Run(0.5);
    EXPECT_FLOAT_EQ(r.Rope(), 1.0f);
    EXPECT_NE(r.HookBody(), nullptr);
    EXPECT_NE(r.hookObj->GetComponent<eng::ConfigurableJoint>(), nullptr);
    r.Let({keys::hookMod, keys::payOut});
    r.ReleaseHook();  // the flag says stowed while it hangs: releasing adds nothing twice
    // Counts are compared rather than mere presence, since a second release could add a duplicate
    // component unnoticed.
    EXPECT_EQ(r.hookObj->GetComponents<eng::Rigidbody>().size(), 1u);
    EXPECT_EQ(r.hookObj->GetComponents<eng::ConfigurableJoint>().size(), 1u);
    EXPECT_EQ(r.hookObj->GetComponents<eng::ConstantForce>().size(), 1u);
}

TEST(HookFlags, CozResumesTheRaysWithoutAddingPhysics) {
    HookRig r;
    // The hook was never released, so the flag now says released while there is no body or joint;
    // the per-frame work has to cope with that without logging a missing reference.
    r.hook->coz();
    r.AddHookable("Crate", r.ropePoint->position() - Vec3(0, 2, 0));
    r.Run(0.2);
    EXPECT_EQ(r.HookBody(), nullptr);
    EXPECT_EQ(r.hook->nameSupportPaltform, "Crate");
    EXPECT_TRUE(r.lamp->enabled());
    EXPECT_FALSE(eng::Log::CapturedContains("missing reference"));
    r.ReleaseHook();  // the flag says released, so the button stows
    EXPECT_TRUE(r.hook->onHook_Bool);
    // The flag is back to stowed after the call before, so this one is a true release and adds a
    // single body.
    r.ReleaseHook();
    EXPECT_EQ(r.hookObj->GetComponents<eng::Rigidbody>().size(), 1u);
}
