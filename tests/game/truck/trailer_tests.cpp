/*
 * Runs a whole simulated scene with truck and trailer and checks what coupling changes: the joint,
 * the two indicator pictures, the sound, the legs, the lamps and the visible wheels. Input goes in
 * through keys or the on-screen button, frames advance, and the tests read the resulting component
 * state. The checks placed straight after Press and Release count on those calls having run a
 * frame. The Coupling fixture parks the trailer over the truck's coupling point, while the later
 * tests build their own scenes for a distant trailer, a second trailer, a hanging trailer or a
 * broken setup.
 */
#include <gtest/gtest.h>

#include "tests/game/truck/truck_scene.h"

using eng::Key;
using eng::Vec3;

namespace {

// The truck's coupling point (rayTruck) sits 1.9 m behind its root.
constexpr Vec3 kKingPinOverTruck{0, 1.4f, -1.9f};

// Compares world positions, so the object and its anchor may hang under different parents. The
// label tells several such checks in one test apart.
void ExpectAt(const eng::GameObject& o, const eng::GameObject& anchor, const char* what) {
    EXPECT_LT(eng::Distance(o.transform().position(), anchor.transform().position()), 1e-4f) << what;
}

// The fixture starts with a free trailer within reach of the truck's ray, so a test can couple
// with a single press of C.
class Coupling : public ::testing::Test {
protected:
    void SetUp() override {
        s.AddTruck();
        s.AddTrailer(kKingPinOverTruck);
        // The ray needs frames to find the trailer before a key press can couple it.
        // RayFindsTheTrailer pins the state this second leaves behind.
        s.Simulate(1.0);
    }
    // The green picture hangs on the truck and the white one on the trailer, so their states are
    // set on different components.
    eng::Image& Green() const { return *s.truck().connectedImGreen; }
    eng::Image& White() const { return *s.trailer().connectedImWhite; }
    // The local height leaves out movement of the trailer body, so it shows the leg's own travel.
    float LegHeight() const { return s.Child("Trailer:Leg").transform().localPosition().y; }
    // Crane mode means the truck canvas and the truck component are both off. Passing false turns
    // both on again.
    void CraneMode(bool on) {
        s.truckCanvas().SetEnabled(!on);
        s.truck().SetEnabled(!on);
    }
    TruckScene s;
};

TEST_F(Coupling, RayFindsTheTrailer) {
    EXPECT_TRUE(s.trailer().enabled());
    EXPECT_TRUE(Green().enabled());
    EXPECT_FALSE(White().enabled());
    EXPECT_EQ(s.trailer().Joint(), nullptr);
}

// Follows connected_Bool through one cycle: it is false while coupled, stays false for 0.7 s after
// uncoupling, then turns true. Coupling again is tried after that change.
TEST_F(Coupling, CoupleUncoupleAndCoupleAgainAfter0_7s) {
    ZelkTrailer& t = s.trailer();
    auto& sound = *t.soundTrailer;
    s.Press(Key::C);
    ASSERT_NE(t.Joint(), nullptr);
    EXPECT_EQ(t.Joint()->connectedBody.TryGet(), &s.truckBody());
    EXPECT_EQ(t.Joint()->angularYMotion, eng::ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(t.Joint()->angularYLimit.limit, 100);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_FALSE(Green().enabled());
    EXPECT_TRUE(White().enabled());
    EXPECT_FALSE(t.connected_Bool);
    ExpectAt(*t.det2, s.Child("Trailer:Anchors/Det2Coupled"), "det2 coupled");
    ExpectAt(*t.det4, s.Child("Trailer:Anchors/Det4Coupled"), "det4 coupled");
    s.Release(Key::C);
    // The leg moves over several frames, so its end height is checked after time to finish.
    s.Simulate(1.5);
    EXPECT_FLOAT_EQ(LegHeight(), t.supoortBack);
    EXPECT_FALSE(Green().enabled());  // a coupled trailer under the ray shows no chance to couple

    // Silences the coupling sound first, so that the later checks can tell whether uncoupling
    // itself starts one.
    sound.Stop();
    s.Press(Key::C);
    // The press has already run its frame, so the 0.7 s are counted from the end of the uncoupling
    // frame.
    const double released = s.rt.time().time;
    EXPECT_EQ(t.Joint(), nullptr);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(Green().enabled());
    EXPECT_FALSE(White().enabled());
    ExpectAt(*t.det2, s.Child("Trailer:Anchors/Det2Stowed"), "det2 stowed");
    ExpectAt(*t.det4, s.Child("Trailer:Anchors/Det4Stowed"), "det4 stowed");
    s.Release(Key::C);
    EXPECT_LT(LegHeight(), t.supoortBack);  // heading down at once
    while (s.rt.time().time - released < 0.68) s.Frame();
    EXPECT_FALSE(t.connected_Bool);
    EXPECT_FALSE(sound.isPlaying());
    while (s.rt.time().time - released < 0.70 - 1e-9) s.Frame();
    // The small slack in the loop above absorbs rounding in the summed frame times, which could
    // otherwise add one frame. Flag and sound must change together here, having both been
    // unchanged at 0.68 s.
    EXPECT_TRUE(t.connected_Bool);
    EXPECT_TRUE(sound.isPlaying());

    s.Press(Key::C);
    EXPECT_NE(t.Joint(), nullptr);
    EXPECT_FALSE(t.connected_Bool);
}

// The button is held for 0.1 s and then let go, so its press and release fall in different frames,
// as with a key.
TEST_F(Coupling, CouplingButtonActsAsTheKey) {
    ASSERT_TRUE(s.ui->PressButtonByPath("Truck/Controls/Couple", true));
    s.Simulate(0.1);
    s.ui->PressButtonByPath("Truck/Controls/Couple", false);
    s.Simulate(0.1);
    EXPECT_NE(s.trailer().Joint(), nullptr);
    EXPECT_TRUE(White().enabled());
}

// The first press couples and the second uncouples. The third finds connected_Bool still false, so
// it uncouples again instead of coupling, and two waiting sequences then run side by side.
TEST_F(Coupling, PressWhileReleasingUncouplesAgain) {
    s.Press(Key::C);
    s.Release(Key::C);
    s.Press(Key::C);
    s.Release(Key::C);
    s.Press(Key::C);  // within 0.7 s: the uncouple path runs once more
    EXPECT_EQ(s.trailer().Joint(), nullptr);
    EXPECT_EQ(s.trailer().RunningSequences("DisconectedTruck"), 2);
    EXPECT_TRUE(Green().enabled());
}

struct CraneCase {
    const char* name;
    bool coupledFirst;
};

class CouplingKeyInCraneMode : public Coupling, public ::testing::WithParamInterface<CraneCase> {};

// Remembers joint and flag before the press and compares them afterwards. Comparing the pointer
// covers both cases: null must stay null, and a coupled trailer must keep the very same joint.
TEST_P(CouplingKeyInCraneMode, DoesNothing) {
    if (GetParam().coupledFirst) {
        s.Press(Key::C);
        s.Release(Key::C);
    }
    eng::ConfigurableJoint* joint = s.trailer().Joint();
    bool connectedBool = s.trailer().connected_Bool;
    CraneMode(true);
    // Coupling may have left its sound playing, so it is stopped before the key press under test.
    s.trailer().soundTrailer->Stop();
    s.Press(Key::C);
    s.Release(Key::C);
    // One second is longer than the 0.7 s wait after uncoupling, so a delayed change of the flag
    // would show up too.
    s.Simulate(1);
    EXPECT_EQ(s.trailer().Joint(), joint);
    EXPECT_EQ(s.trailer().connected_Bool, connectedBool);
    EXPECT_FALSE(s.trailer().soundTrailer->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(States, CouplingKeyInCraneMode,
                         ::testing::Values(CraneCase{"Free", false}, CraneCase{"Coupled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A coupled trailer is frozen while the canvas is off, moving less than 1 mm in a second, and is
// handed back to physics one frame after the canvas returns.
TEST_F(Coupling, CoupledTrailerIsKinematicWhileTheTruckCanvasIsOff) {
    s.Press(Key::C);
    s.Release(Key::C);
    s.Simulate(1);
    CraneMode(true);
    s.Frame();
    EXPECT_TRUE(s.trailer().rigTrailer->isKinematic);
    Vec3 before = s.trailer().transform().position();
    s.Simulate(1);
    EXPECT_LT(eng::Distance(s.trailer().transform().position(), before), 1e-3f);
    CraneMode(false);
    s.Frame();
    EXPECT_FALSE(s.trailer().rigTrailer->isKinematic);
}

TEST_F(Coupling, FreeTrailerKeepsItsKinematicFlag) {
    CraneMode(true);
    s.Simulate(0.5);
    EXPECT_FALSE(s.trailer().rigTrailer->isKinematic);
}

TEST_F(Coupling, LampsFollowTheTruckInTheSameFrame) {
    s.Press(Key::C);
    s.Release(Key::C);
    s.Press(Key::K);  // turn signals: their sequence runs after the frame steps
    eng::Light& truckSignal = *s.truck().trunSignal[0];
    // Both phases must occur within the 60 frames; otherwise the comparison could pass with lamps
    // that never change.
    bool seenLit = false, seenDark = false;
    for (int i = 0; i < 60; ++i) {
        s.Frame();
        bool lit = truckSignal.enabled();
        (lit ? seenLit : seenDark) = true;
        ASSERT_EQ(s.Lamp("Trailer:Lamps/SignalL").enabled(), lit) << "frame " << i;
        ASSERT_EQ(s.Lamp("Trailer:Lamps/SignalR").enabled(), lit) << "frame " << i;
    }
    EXPECT_TRUE(seenLit && seenDark);
    s.Press(Key::Space);
    EXPECT_TRUE(s.Lamp("Trailer:Lamps/BrakeL").enabled());
    EXPECT_TRUE(s.Lamp("Trailer:Lamps/BrakeR").enabled());
    s.Release(Key::Space);
    EXPECT_FALSE(s.Lamp("Trailer:Lamps/BrakeL").enabled());
    s.truck().reversBR->SetEnabled(true);  // as if set by a later frame step
    s.Frame();
    // The truck may switch its lamp again during the frame, so the trailer is compared with the
    // lamp's present state and not with a fixed true.
    EXPECT_EQ(s.Lamp("Trailer:Lamps/ReverseL").enabled(), s.truck().reversBR->enabled());
}

TEST(TrailerIndicator, CoupledSecondTrailerHidesTheGreenPicture) {
    for (bool secondCoupled : {false, true}) {
        TruckScene s;
        s.AddTruck();
        s.AddTrailer(kKingPinOverTruck);
        s.AddTrailer({30, 1.4f, 0});
        if (secondCoupled) {
            // This trailer stands 30 m to the side, out of the ray's reach, so its joint is built
            // by hand. The flag is set to false to match the coupled state.
            auto& joint = s.trailer(1).gameObject().AddComponent<eng::ConfigurableJoint>();
            joint.connectedBody = &s.truckBody();
            s.trailer(1).connected_Bool = false;
        }
        s.Simulate(0.5);
        EXPECT_EQ(s.truck().connectedImGreen->enabled(), !secondCoupled) << "second coupled " << secondCoupled;
        EXPECT_TRUE(s.trailer(0).enabled());
    }
}

TEST(TrailerRay, FreeTrailersOutOfReachAreSwitchedOff) {
    TruckScene s;
    s.AddTruck();
    s.AddTrailer({0, 1.4f, -30});
    s.Simulate(0.5);
    EXPECT_FALSE(s.trailer().enabled());
    EXPECT_FALSE(s.truck().connectedImGreen->enabled());
}

// The two speeds lie on either side of 1 km/h: 0.25 m/s is 0.9 km/h and 0.3 m/s is 1.08 km/h.
struct WheelCase {
    float speed;  // m/s
    bool follows;
};

class TrailerWheels : public ::testing::TestWithParam<WheelCase> {};

TEST_P(TrailerWheels, TurnFromOneKilometrePerHour) {
    TruckScene s;
    s.AddTruck();
    // An active truck switches off free trailers out of its reach, which would stop the wheel step
    // under test.
    s.truck().SetEnabled(false);
    s.AddTrailer({0, 20, -40});
    // Without gravity the trailer stays in the air and its wheels hang down, so their physics pose
    // differs clearly from the model's starting pose.
    s.trailer().rigTrailer->useGravity = false;
    eng::Transform& visible = *s.trailer().wTransformL1;
    const Vec3 startLocal = visible.localPosition();
    for (int i = 0; i < 50; ++i) {
        // Set again before each frame so that drag or other forces cannot carry the speed across
        // the threshold.
        s.trailer().rigTrailer->SetVelocity({0, 0, GetParam().speed});
        s.Frame();
    }
    Vec3 physicsPos;
    eng::Quat physicsRot;
    s.trailer().wColL1->GetWorldPose(physicsPos, physicsRot);
    if (GetParam().follows) {
        EXPECT_LT(eng::Distance(visible.position(), physicsPos), 1e-3f);
        EXPECT_GT(eng::Distance(visible.localPosition(), startLocal), 0.05f);  // the hanging wheel shows
    } else {
        // Exact equality, because below the threshold the visible wheel must not be written at
        // all. The next check shows that the physics wheel really is somewhere else.
        EXPECT_EQ(visible.localPosition(), startLocal);
        EXPECT_GT(eng::Distance(visible.position(), physicsPos), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, TrailerWheels, ::testing::Values(WheelCase{0.25f, false}, WheelCase{0.3f, true}));

}  // namespace

namespace {

// The ray hits a trigger box on layer 10 that has no trailer above it. The truck's step ends at
// that point in the frame, and half a second of frames yields one log entry.
TEST(TrailerFaults, CouplingColliderWithoutATrailerEndsTheTruckStepThere) {
    eng::Log::BeginCapture();
    TruckScene s;
    s.AddTruck();
    auto& stray = s.rt.CreateObject("Stray");
    stray.transform().SetPosition({0, 1.4f, -1.9f});
    auto& pin = s.rt.CreateObject("Pin", &stray);
    pin.SetLayer(10);
    auto& box = pin.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {0.6f, 0.3f, 0.6f};
    box.center = {0, 0.15f, 0};
    // Lit by hand, so a later step that updates the picture would give itself away by switching it
    // off.
    s.truck().connectedImGreen->SetEnabled(true);
    s.Simulate(0.5);
    EXPECT_TRUE(s.truck().connectedImGreen->enabled());  // the steps after the ray did not run
    EXPECT_EQ(eng::Log::CapturedCount("missing reference: ZelkTruckController"), 1);
    EXPECT_EQ(s.Child("Controls/SpeedPanel/Speed").GetComponent<eng::Text>()->text, "0");  // earlier steps ran
    eng::Log::EndCapture();
}

// Coupling works before the lamp step fails, so the joint exists while the leg, handled later in
// the step, stays at supoortFor. The 1.5 s would otherwise be enough to raise it.
TEST(TrailerFaults, EmptyTurnSignalListStopsTheTrailerLampStep) {
    eng::Log::BeginCapture();
    TruckScene s;
    s.AddTruck();
    s.AddTrailer(kKingPinOverTruck);
    s.truck().trunSignal.clear();
    s.Simulate(0.5);
    s.Press(Key::C);
    s.Simulate(1.5);
    ASSERT_NE(s.trailer().Joint(), nullptr);
    EXPECT_FLOAT_EQ(s.Child("Trailer:Leg").transform().localPosition().y, s.trailer().supoortFor);  // never reached
    EXPECT_EQ(eng::Log::CapturedCount("missing reference: ZelkTrailer"), 1);
    eng::Log::EndCapture();
}

}  // namespace
