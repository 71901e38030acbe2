// Cargo: attaching, releasing, the rope lines, turning on the hinge motor, and the
// landing on a trailer bed and lifting off it.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/crane/hook_rig.h"

using eng::Vec3;
using hook_test::HookRig;
namespace keys = hook_test::keys;

namespace {

/// Releases the hook with `rope` paid out and rests a crate on a stand with its top
/// `below` under the rope point, so that the hook tracks it.
Cargo& CrateUnderHook(HookRig& r, float rope = 1.0f, float below = 0.5f, const std::string& name = "Crate") {
    // The rope length is set before the release, and the rope point is read only after a full
    // second of running, because the stand and the crate are both placed relative to where the
    // hook has come to rest.
    r.Rope() = rope;
    r.ReleaseHook();
    r.Run(1.0);
    const Vec3 p = r.ropePoint->position();
    // The stand goes 0.8 under the crate's origin, which lies at its top. With the defaults the
    // crate is 0.5 under the rope point and the stand 1.3 under it. Changing one offset without
    // the other leaves a gap or an overlap.
    r.AddStand(name + "Stand", p - Vec3(0, below + 0.8f, 0));
    Cargo& c = r.AddCargo(name, p - Vec3(0, below, 0));
    r.Run(0.3);
    return c;
}

/// A crate attached and reeled up clear of its stand.
Cargo& LiftedCrate(HookRig& r) {
    // Attaches by calling bagla() directly, so no key state is left over for the turning tests.
    // Reeling goes on until butonipksaltdur() is called, and the last second lets the load settle
    // before a caller measures it.
    Cargo& crate = CrateUnderHook(r);
    crate.bagla();
    r.hook->butonipksalt();
    r.Run(0.6);
    r.hook->butonipksaltdur();
    r.Run(1.0);
    return crate;
}

// The flag is inverted: connectedS_Bool is true while the load is free. Flag, hinge and layer have
// to agree, so a half-finished attach or release does not count as attached.
bool Attached(const Cargo& c) {
    return !c.connectedS_Bool && c.gameObject().GetComponent<eng::HingeJoint>() != nullptr &&
           c.gameObject().layer() == 8;
}

/// Yaw of a transform about world up, degrees.
float Yaw(const eng::Transform& t) {
    // Projecting forward onto the horizontal plane keeps a swinging load's tilt out of the result.
    // The angle is signed and wraps at 180, so differences have to go through DeltaAngle: from 170
    // to -160 is a turn of 30, not -330.
    const Vec3 f = eng::ProjectOnPlane(t.forward(), eng::Dir::Up);
    return eng::SignedAngle(eng::Dir::Forward, f, eng::Dir::Up);
}

}  // namespace

TEST(CargoAttach, KeyHangsTheLoadOnAHingeWithFourRopes) {
    HookRig r;
    Cargo& c = CrateUnderHook(r);
    ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");
    ASSERT_TRUE(r.lamp->enabled());
    // Read before the key press: once the crate is on layer 8 the hook's ray passes through it,
    // and the hit no longer describes this load.
    const float distance = r.hook->hitSupportPlatform.distance;
    r.Tap(keys::attach);
    ASSERT_TRUE(Attached(c));
    EXPECT_FALSE(c.blockKey);
    EXPECT_FALSE(r.hook->nameSupportPaltform_Bool);
    EXPECT_FALSE(r.lamp->enabled());
    auto* hinge = c.gameObject().GetComponent<eng::HingeJoint>();
    EXPECT_TRUE(hinge->connectedBody == r.HookBody());
    EXPECT_EQ(hinge->axis, eng::Dir::Up);
    // The anchor's height equals the hit distance measured before the press, and the other end is
    // fixed at the rope point. The load therefore hangs at the gap it already had. Automatic
    // anchor configuration has to be off for the assigned connected anchor to stand.
    EXPECT_NEAR(hinge->anchor.y, distance, 1e-3f);
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor);
    EXPECT_EQ(hinge->connectedAnchor, r.ropePoint->localPosition());
    // The children change layer along with the load, otherwise a child collider could still stop
    // the ray that is meant to pass the attached load.
    for (const auto& child : c.gameObject().children()) EXPECT_EQ(child->layer(), 8) << child->name;
    EXPECT_EQ(c.gameObject().GetComponent<eng::ConstantForce>(), nullptr);

    auto* lines = r.ropePoint->gameObject().GetComponent<eng::LineRenderer>();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->positionCount(), 8);
    const Vec3 hookEnd = r.ropePoint->position();
    // One line renderer draws all four ropes as a single path that returns to the hook between
    // corners. Even positions are the rope point and odd ones the corners: for i = 2, position 4
    // is the hook end and position 5 is pointLine3.
    const eng::Transform* points[] = {&*c.pointLine1, &*c.pointLine2, &*c.pointLine3, &*c.pointLine4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(eng::Distance(lines->GetPosition(2 * i), hookEnd), 1e-4f);
        EXPECT_LT(eng::Distance(lines->GetPosition(2 * i + 1), points[i]->position()), 1e-4f);
    }
    EXPECT_FLOAT_EQ(lines->startWidth, 0.03f);
    EXPECT_FLOAT_EQ(lines->endWidth, 0.02f);
}

TEST(CargoAttach, ReelingInLiftsTheLoadOffItsStand) {
    HookRig r;
    Cargo& c = CrateUnderHook(r);
    const float before = c.transform().position().y;
    c.bagla();
    ASSERT_TRUE(Attached(c));
    r.hook->butonipksalt();
    r.Run(0.6);
    r.hook->butonipksaltdur();
    // The long wait lets the swing from reeling die down, so that the height difference shows the
    // lift alone.
    r.Run(2.0);
    EXPECT_NEAR(c.transform().position().y - before, 1.0f, 0.05f);
}

TEST(CargoRelease, SecondPressFreesTheLoadOntoItsStand) {
    HookRig r;
    Cargo& c = CrateUnderHook(r);
    r.Tap(keys::attach);
    ASSERT_TRUE(Attached(c));
    // The same key toggles: with a load attached, the press releases it. The checks that follow
    // cover everything attaching had set up, namely both flags, the hinge and the ropes.
    r.Tap(keys::attach);
    EXPECT_TRUE(c.connectedS_Bool);
    EXPECT_TRUE(c.blockKey);
    EXPECT_TRUE(r.hook->nameSupportPaltform_Bool);
    EXPECT_EQ(c.gameObject().GetComponent<eng::HingeJoint>(), nullptr);
    EXPECT_EQ(r.ropePoint->gameObject().GetComponent<eng::LineRenderer>(), nullptr);
    auto* pull = c.gameObject().GetComponent<eng::ConstantForce>();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->force, Vec3(0, -0.02f, 0));
    // Release does not put one layer on the whole object: the load goes to 12 while its children
    // go to 0. The downward constant force exists only from the release on; a freshly attached
    // load has none.
    EXPECT_EQ(c.gameObject().layer(), 12);
    for (const auto& child : c.gameObject().children()) EXPECT_EQ(child->layer(), 0) << child->name;
    r.Run(0.3);
    EXPECT_TRUE(r.lamp->enabled());  // free again under the hook
}

// `before` runs when the crate is already tracked and ready to attach, so each case breaks one
// condition only. It returns void because the ASSERT macros need that.
struct RefusalCase {
    const char* name;
    std::function<void(HookRig&, Cargo&)> before;
};

class CargoAttachRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CargoAttachRefused, LoadStaysFree) {
    HookRig r;
    Cargo& c = CrateUnderHook(r);
    GetParam().before(r, c);
    // Both routes are tried, the key and the direct bagla() call, since a condition checked only
    // in the key handling would let the second one through.
    r.Tap(keys::attach);
    c.bagla();
    r.Step();
    EXPECT_TRUE(c.connectedS_Bool);
    EXPECT_TRUE(c.blockKey);
    EXPECT_EQ(c.gameObject().GetComponent<eng::HingeJoint>(), nullptr);
    EXPECT_EQ(c.gameObject().layer(), 12);
    EXPECT_EQ(r.ropePoint->gameObject().GetComponent<eng::LineRenderer>(), nullptr);
}

// Three separate conditions block an attach: the tracked name must be the load's own, the crane
// canvas must be enabled, and the hook must not be stowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CargoAttachRefused,
    ::testing::Values(RefusalCase{"hook_tracks_another_load",
                                  [](HookRig& r, Cargo&) {
                                      // At 0.2 under the rope point this object lies above the
                                      // crate at 0.5, so it is the nearer hit and takes over the
                                      // tracked name.
                                      r.AddHookable("Other", r.ropePoint->position() - Vec3(0, 0.2f, 0));
                                      r.Step();
                                      ASSERT_EQ(r.hook->nameSupportPaltform, "Other");
                                  }},
                      RefusalCase{"truck_mode", [](HookRig& r, Cargo&) { r.craneCanvas->SetEnabled(false); }},
                      RefusalCase{"hook_stowed_with_the_name_kept",
                                  [](HookRig& r, Cargo&) {
                                      // Stowing leaves the last tracked name in place, so the name
                                      // still matches here and the refusal has to come from the
                                      // stowed state.
                                      r.hook->sistemac();
                                      r.Step();
                                      ASSERT_TRUE(r.hook->onHook_Bool);
                                      ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CargoRelease, RefusedInTruckMode) {
    HookRig r;
    Cargo& c = CrateUnderHook(r);
    r.Tap(keys::attach);
    ASSERT_TRUE(Attached(c));
    // Disabling the crane canvas is what puts the rig in truck mode. The load must stay hung
    // through both the key and cikar(), and blockKey must stay false as it does for any attached
    // load.
    r.craneCanvas->SetEnabled(false);
    r.Tap(keys::attach);
    c.cikar();
    EXPECT_TRUE(Attached(c));
    EXPECT_FALSE(c.blockKey);
}

TEST(CargoAttach, TwoLoadsOfOneNameBothAttachOnOnePress) {
    HookRig r;
    Cargo& first = CrateUnderHook(r);
    // The second crate stands 1.5 to the side, away from the ray under the hook. It can attach
    // only because loads compare their name with the tracked one, not because it was hit.
    const Vec3 beside = first.transform().position() + Vec3(1.5f, 0, 0);
    r.AddStand("Stand2", beside - Vec3(0, 0.8f, 0));
    Cargo& second = r.AddCargo("Crate", beside);
    r.Run(0.2);
    // The key is down for exactly one step, so both loads must react in the same frame. A load
    // that used up the press or changed the tracked name would leave the other one free.
    r.Hold({keys::attach});
    r.Step();
    r.Let({keys::attach});
    EXPECT_TRUE(Attached(first));
    EXPECT_TRUE(Attached(second));
    // Each load adds its own line renderer to the shared rope point, so a single GetComponent call
    // there does not reach both sets of ropes.
    EXPECT_EQ(r.ropePoint->gameObject().GetComponents<eng::LineRenderer>().size(), 2u);
}

TEST(CargoAttach, TrackedNameStaysAndAHitChangesNothing) {
    HookRig r;
    Cargo& c = CrateUnderHook(r);
    // At 2.0 under the rope point this object is behind the crate at 0.5, so it is hit only after
    // the crate moves to layer 8.
    auto& other = r.AddHookable("Other", r.ropePoint->position() - Vec3(0, 2.0f, 0));  // inside the stand
    r.Step();
    ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");  // the nearer hit
    r.Tap(keys::attach);
    ASSERT_TRUE(Attached(c));
    r.Run(0.2);  // the ray now passes the crate on layer 8 and hits the other load
    // While a load is attached the hit keeps updating but the tracked name and the lamp do not
    // follow it. The connect button does follow: it shows while the ray hits something and hides
    // once the other object is gone.
    EXPECT_EQ(r.hook->hitSupportPlatform.gameObject(), &other);
    EXPECT_EQ(r.hook->nameSupportPaltform, "Crate");
    EXPECT_FALSE(r.lamp->enabled());
    EXPECT_TRUE(r.connectButton->activeSelf());
    r.rt.Destroy(other);
    r.Run(0.2);
    // The stand is still below the hook at this point, yet it does not count as a hit.
    EXPECT_EQ(r.hook->hitSupportPlatform.collider, nullptr);
    EXPECT_EQ(r.hook->nameSupportPaltform, "Crate");
    EXPECT_FALSE(r.lamp->enabled());
    EXPECT_FALSE(r.connectButton->activeSelf());
}

// --- Turning ---

struct TurnCase {
    const char* name;
    eng::Key key;
    float degreesPerSecond;
};

class CargoTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(CargoTurn, AttachedLoadSpinsAt30DegreesPerSecond) {
    const TurnCase& c = GetParam();
    HookRig r;
    Cargo& crate = LiftedCrate(r);
    r.Hold({keys::hookMod, c.key});
    // The first second is left unmeasured because the hinge motor needs time to bring the load up
    // to speed.
    r.Run(1.0);  // spin up
    const float yaw0 = Yaw(crate.transform());
    r.Run(1.0);
    const float turned = eng::DeltaAngle(yaw0, Yaw(crate.transform()));
    EXPECT_NEAR(turned, c.degreesPerSecond, 3.0f);
    auto* hinge = crate.gameObject().GetComponent<eng::HingeJoint>();
    EXPECT_TRUE(hinge->useMotor);
    EXPECT_NEAR(hinge->velocity(), c.degreesPerSecond, 3.0f);
    // Only the turn key is let go. The modifier stays down, which shows that it does not keep the
    // motor running by itself.
    r.Let({c.key});
    r.Run(0.1);
    EXPECT_FALSE(hinge->useMotor);
}

// Positive is counterclockwise or clockwise only by the engine's convention about world up; what
// matters is that Yaw and the hinge velocity share it, so left reads +30 in both and right -30.
INSTANTIATE_TEST_SUITE_P(Cases, CargoTurn,
                         ::testing::Values(TurnCase{"left", keys::turnLeft, 30.0f},
                                           TurnCase{"right", keys::turnRight, -30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CargoTurn, KeysDoNothingWithoutAnAttachedLoad) {
    HookRig r;
    Cargo& crate = CrateUnderHook(r);
    ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");
    const eng::Quat before = crate.transform().rotation();
    const eng::Quat hookBefore = r.hookObj->transform().rotation();
    r.Hold({keys::hookMod, keys::turnLeft});
    r.Run(1.0);
    // A working motor would turn the load by about 30 degrees in this second, so half a degree
    // leaves room for settling only. The hook is compared too, since the keys must not turn it
    // instead.
    EXPECT_LT(eng::AngleBetween(crate.transform().rotation(), before), 0.5f);
    EXPECT_LT(eng::AngleBetween(r.hookObj->transform().rotation(), hookBefore), 0.5f);
    EXPECT_EQ(crate.gameObject().GetComponent<eng::HingeJoint>(), nullptr);
}

TEST(CargoTurn, ButtonsTurnAndOutsideCraneModeNothingTurns) {
    HookRig r;
    Cargo& crate = LiftedCrate(r);
    // This button turns the same way as the right key, hence -30. It keeps turning until
    // butonyuksagdur(), which takes effect by the next step.
    r.hook->butonyuksag();
    r.Run(1.5);
    auto* hinge = crate.gameObject().GetComponent<eng::HingeJoint>();
    EXPECT_NEAR(hinge->velocity(), -30.0f, 3.0f);
    r.hook->butonyuksagdur();
    r.Step();
    EXPECT_FALSE(hinge->useMotor);
    r.craneCanvas->SetEnabled(false);
    r.Hold({keys::hookMod, keys::turnLeft});
    r.Run(0.5);
    EXPECT_FALSE(hinge->useMotor);
}

// --- Trailer beds ---

struct LandingCase {
    const char* name;
    const char* bedTag;
    bool trailerBody;  // the bed belongs to a (kinematic) trailer body, else it is a static collider
    bool lands;
};

class CargoLanding : public ::testing::TestWithParam<LandingCase> {};

// IsOverTrailer() is true in all four cases, even for the untagged bed, so being over a trailer is
// not enough to land. The tag of the touched collider decides.
TEST_P(CargoLanding, OnlyWhenTouchingATaggedCollider) {
    const LandingCase& c = GetParam();
    HookRig r;
    auto& trailer = r.rt.CreateObject("Trailer");
    trailer.transform().SetPosition({5, 0, 0});
    if (c.trailerBody) trailer.AddComponent<eng::Rigidbody>().isKinematic = true;
    auto& bed = trailer.CreateChild("Bed");
    bed.transform().SetLocalPosition({0, 1.2f, 0});
    bed.SetLayer(11);
    bed.tag = c.bedTag;
    auto& box = bed.AddComponent<eng::BoxCollider>();
    box.size = {3, 0.2f, 6};
    // The centre offset puts the top face at the bed's own origin, at height 1.2. The crate's
    // underside starts at 2.3 - 0.8 = 1.5, so it drops 0.3 and has to make contact.
    box.center = {0, -0.1f, 0};
    Cargo& crate = r.AddCargo("Crate", {5, 2.3f, 0});
    r.Run(1.5);
    EXPECT_TRUE(crate.IsOverTrailer());
    if (!c.lands) {
        EXPECT_FALSE(crate.onColTrailer_Bool);
    }
    // A landed crate becomes a child of the object that holds the bed's rigid body, or of the
    // collider's own object when there is none.
    eng::GameObject* expectedParent = c.trailerBody ? &trailer : &bed;
    EXPECT_EQ(crate.gameObject().parent(), c.lands ? expectedParent : nullptr);
    // Landing removes the crate's rigid body. From then on it moves purely as a child, which is
    // why shifting the trailer by 3 below carries it along by the same 3.
    EXPECT_EQ(crate.gameObject().GetComponent<eng::Rigidbody>() == nullptr, c.lands);
    if (!c.lands || !c.trailerBody) return;
    const Vec3 before = crate.transform().position();
    trailer.transform().SetPosition({8, 0, 0});
    r.Run(0.5);
    EXPECT_LT(eng::Distance(crate.transform().position(), before + Vec3(3, 0, 0)), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CargoLanding,
                         ::testing::Values(LandingCase{"on_cargo_trailer", "OnCargoTrailer", true, true},
                                           LandingCase{"platform", "Platform", true, true},
                                           LandingCase{"untagged_bed", "Untagged", true, false},
                                           LandingCase{"static_platform", "Platform", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CargoLanding, LiftingOffATrailerGivesANewBodyOf50Kg) {
    // The rig is placed over the trailer at x = 5 so that the released hook hangs above the crate.
    HookRig r({5, 7, 0});
    auto& trailer = r.rt.CreateObject("Trailer");
    trailer.transform().SetPosition({5, 0, 0});
    trailer.AddComponent<eng::Rigidbody>().isKinematic = true;
    auto& bed = trailer.CreateChild("Bed");
    bed.transform().SetLocalPosition({0, 1.2f, 0});
    bed.SetLayer(11);
    bed.tag = "OnCargoTrailer";
    // No centre offset here, so the bed's top is at 1.2 + 0.1 = 1.3 and the crate's underside at
    // 2.2 - 0.8 = 1.4, a drop of 0.1.
    bed.AddComponent<eng::BoxCollider>().size = {3, 0.2f, 6};
    Cargo& crate = r.AddCargo("Crate", {5, 2.2f, 0}, {1, 0.8f, 1}, 120);
    r.Run(1.5);
    // The crate must have landed and lost its first body, otherwise the attach below would keep
    // that body and its mass of 120.
    ASSERT_EQ(crate.gameObject().parent(), &trailer);
    r.Rope() = 1.0f;
    r.ReleaseHook();
    r.Run(1.0);
    ASSERT_EQ(r.hook->nameSupportPaltform, "Crate");
    const float resting = crate.transform().position().y;
    r.Tap(keys::attach);
    ASSERT_TRUE(Attached(crate));
    EXPECT_EQ(crate.gameObject().parent(), nullptr);
    auto* body = crate.gameObject().GetComponent<eng::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The body is created anew on attaching, with fixed values: the 120 given at the start is not
    // restored.
    EXPECT_FLOAT_EQ(body->mass, 50.0f);
    EXPECT_FLOAT_EQ(body->drag, 2.0f);
    r.hook->butonipksalt();
    r.Run(0.6);
    r.hook->butonipksaltdur();
    r.Run(1.5);
    EXPECT_NEAR(crate.transform().position().y - resting, 1.0f, 0.1f);
    EXPECT_FALSE(crate.IsOverTrailer());  // attached: no landing
    EXPECT_EQ(trailer.transform().position(), Vec3(5, 0, 0));
}
