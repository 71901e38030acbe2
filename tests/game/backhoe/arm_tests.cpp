// The backhoe loader's arms on the least scenes: a front loader, single rotating and
// sliding pieces, the rear arm, their cylinders and the hydraulic pitch.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/backhoe/front_arrow.h"
#include "game/backhoe/front_bucket.h"
#include "game/backhoe/front_lift.h"
#include "game/backhoe/key_pair_button.h"
#include "game/backhoe/rear_arron.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "tests/support/quiet_log.h"

using eng::Key;
using eng::Vec3;

using namespace backhoe;

namespace {

// Fixed frame time in seconds, 50 frames to the second. The expected values rest on it: a speed of
// 10 degrees a second is 0.2 degrees a frame, or 2 degrees in 10 frames.
constexpr double kDt = 0.02;

struct Scene {
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    eng::Runtime rt;
    eng::Input input;
    // The input is registered twice for two uses: as a system it takes part in the runtime's
    // frames, as a service the components can look it up by type.
    Scene() {
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
    }
    void Frame() { rt.Frame(kDt); }
    // Runs whole frames of kDt, so Run(1) is 50 steps and Run(0.2) is 10.
    void Run(double s) { rt.Simulate(s, kDt); }
    // The position is local, so with a parent it is an offset from it. The runtime owns the
    // object; callers keep only the transform.
    eng::Transform& Node(const std::string& name, eng::GameObject* parent = nullptr, Vec3 pos = Vec3(0)) {
        auto& o = rt.CreateObject(name, parent);
        o.transform().SetLocalPosition(pos);
        return o.transform();
    }
};

// --- Front loader ---

struct Loader : Scene {
    FrontArrow* fa = nullptr;
    eng::AudioSource* sound = nullptr;
    // Plate and Det are children of the arm, so turning the arm carries both along. That is why
    // the component has to turn them back when the arm lifts.
    Loader() {
        auto& o = rt.CreateObject("Loader");
        sound = &o.AddComponent<eng::AudioSource>();
        fa = &o.AddComponent<FrontArrow>();
        fa->arm = Node("Arm", &o);
        fa->plate = Node("Plate", &fa->arm->gameObject(), {0, 0, 2});
        fa->Det = Node("Det", &fa->arm->gameObject(), {0, 0.5f, 1});
        // Degrees a second: 0.2 a frame for the arm and 0.4 for the plate.
        fa->armSpeed = 10, fa->plateSpeed = 20;
        fa->minArmAngle = -40, fa->maxArmAngle = 10;
        fa->minPlateAngle = -30, fa->maxPlateAngle = 60;
        fa->minDetAngle = -60, fa->maxDetAngle = 60;
        // The start angles of plate and linkage are not zero, so a test can tell an angle that was
        // kept from one that was reset.
        fa->armRot = {0, 0, 0}, fa->plateRot = {5, 0, 0}, fa->DetRot = {2, 0, 0};
        // Each pair needs its modifier held. Both pairs use W and S for the direction, so only
        // Control or Alt decides whether the arm or the plate moves.
        fa->KeyAB1 = Key::LeftControl, fa->KeyFOR1 = Key::W, fa->KeyBAK1 = Key::S;
        fa->KeyAB2 = Key::LeftAlt, fa->KeyFOR2 = Key::W, fa->KeyBAK2 = Key::S;
    }
    void Stick(eng::Vec2 v) { input.SetJoystick("dozer", v); }
    // These three read the component's own angles. The pose written to the transforms is a
    // separate result, which the tests check through localEulerAngles.
    float Arm() const { return fa->armRot.x; }
    float Plate() const { return fa->plateRot.x; }
    float Det() const { return fa->DetRot.x; }
};

TEST(FrontArrow, TheDozerStickAtRestOrInsideTheDeadZoneMovesNothing) {
    // The dead zone includes its edge: 0.3 on either axis does nothing, while the next test moves
    // with 0.31.
    for (eng::Vec2 v : {eng::Vec2{0, 0}, eng::Vec2{0.3f, 0.3f}, eng::Vec2{-0.3f, -0.3f}}) {
        Loader l;
        l.Stick(v);
        l.Run(2);
        EXPECT_EQ(l.Arm(), 0.0f);
        EXPECT_EQ(l.Plate(), 5.0f);
        EXPECT_EQ(l.Det(), 2.0f);
        // Euler angles can come back as 0 to 360, so they are brought to -180 to 180 before
        // comparing; otherwise -2 degrees could read as 358.
        EXPECT_NEAR(eng::SignedAngle180(l.fa->plate->localEulerAngles().x), 5, 1e-3);
        EXPECT_EQ(l.sound->pitch, 1.0f);
    }
}

TEST(FrontArrow, TheDozerStickDrivesThePlateAndTheArm) {
    struct Case {
        const char* name;
        eng::Vec2 stick;
        float arm, plate;  // after 10 frames
    };
    // Past the dead zone the stick acts as a switch: 0.31 already gives full speed. Ten frames
    // turn the plate 20 * 10 * 0.02 = 4 degrees, from 5 to 9 or 1. Moving the arm by 2 turns the
    // plate 2 the other way, to 3 or 7.
    const Case cases[] = {
        {"right_plate_up", {0.31f, 0}, 0, 5 + 20 * 10 * kDt},
        {"left_plate_down", {-0.31f, 0}, 0, 5 - 20 * 10 * kDt},
        {"down_arm_up", {0, -0.31f}, 10 * 10 * kDt, 5 - 10 * 10 * kDt},
        {"up_arm_down", {0, 0.31f}, -10 * 10 * kDt, 5 + 10 * 10 * kDt},
    };
    for (const Case& c : cases) {
        Loader l;
        l.Stick(c.stick);
        for (int i = 0; i < 10; ++i) l.Frame();
        EXPECT_NEAR(l.Arm(), c.arm, 1e-4) << c.name;
        EXPECT_NEAR(l.Plate(), c.plate, 1e-4) << c.name;
        EXPECT_NEAR(eng::SignedAngle180(l.fa->arm->localEulerAngles().x), c.arm, 1e-3) << c.name;
    }
}

TEST(FrontArrow, TheButtonsAreOverwrittenByTheStickBeforeTheyAct) {
    Loader l;
    // Both calls ask for movement, but the stick is at rest and is read on every frame before the
    // steps are taken, so the requests are gone by then.
    l.fa->indirbuton();
    l.fa->butononkovakaldir();
    l.Run(1);
    EXPECT_EQ(l.Plate(), 5.0f);
    EXPECT_EQ(l.Arm(), 0.0f);
}

TEST(FrontArrow, LiftingTheArmTurnsThePlateAndLinkageBackSoTheBucketKeepsItsAttitude) {
    Loader l;
    l.Stick({0, -1});
    l.Run(1);
    EXPECT_NEAR(l.Arm(), 10, 1e-3);
    // The sums are what must hold: the arm goes from 0 to 10 while the plate goes from 5 to -5 and
    // the linkage from 2 to -8, so each keeps its angle to the ground.
    EXPECT_NEAR(l.Arm() + l.Plate(), 5, 1e-3);
    EXPECT_NEAR(l.Arm() + l.Det(), 2, 1e-3);
    l.Run(1);  // at the arm's maximum: further steps are skipped, the plate stays too
    EXPECT_NEAR(l.Arm(), 10, 1e-3);
    EXPECT_NEAR(l.Plate(), -5, 1e-3);
}

TEST(FrontArrow, APlateStepThatWouldCrossALimitIsSkipped) {
    Loader l;
    l.fa->plateRot.x = 59.7f;  // 0.4 a step: 60.1 would leave the range
    l.Stick({1, 0});
    l.Run(1);
    EXPECT_FLOAT_EQ(l.Plate(), 59.7f) << "stops short of the limit rather than being clamped onto it";
    EXPECT_EQ(l.sound->pitch, 1.0f) << "a skipped step sets no pitch";
    l.Stick({-1, 0});
    l.Frame();
    // The step away from the limit is allowed at once: 59.7 - 0.4 = 59.3. It is also the first
    // step taken, so the pitch now rises to 1.14.
    EXPECT_NEAR(l.Plate(), 59.3f, 1e-4);
    EXPECT_NEAR(l.sound->pitch, 1.14f, 1e-6);
}

TEST(FrontArrow, LimitsInTheWrongOrderAreSwappedOnTheFirstFrame) {
    Loader l;
    // No angle lies between a minimum of 10 and a maximum of -40, so until the limits are swapped
    // every step is out of range.
    l.fa->minArmAngle = 10, l.fa->maxArmAngle = -40;
    l.fa->minPlateAngle = 60, l.fa->maxPlateAngle = -30;
    l.fa->minDetAngle = 60, l.fa->maxDetAngle = -60;
    l.Stick({1, -1});
    l.Frame();
    EXPECT_EQ(l.fa->minArmAngle, -40);
    EXPECT_EQ(l.fa->maxArmAngle, 10);
    EXPECT_EQ(l.fa->minPlateAngle, -30);
    EXPECT_EQ(l.fa->maxPlateAngle, 60);
    EXPECT_EQ(l.fa->minDetAngle, -60);
    EXPECT_EQ(l.fa->maxDetAngle, 60);
    EXPECT_EQ(l.Arm(), 0.0f) << "the first frame's steps meet the unswapped range";
    l.Frame();
    // One frame later the same stick gets through, since the limits are in order now.
    EXPECT_GT(l.Arm(), 0.0f);
}

TEST(FrontArrow, KeysMoveArmAndPlateAndTheirReleaseSetsThePitchBack) {
    Loader l;
    l.input.PressKey(Key::LeftControl);
    l.input.PressKey(Key::W);
    l.Run(0.5);
    // Half a second is 25 frames of 0.2 degrees, so the arm stands at 5 and the plate has been
    // turned back from 5 to 0.
    EXPECT_NEAR(l.Arm(), 5, 1e-3);
    EXPECT_NEAR(l.Plate(), 0, 1e-3);
    EXPECT_NEAR(l.sound->pitch, 1.14f, 1e-6);
    l.input.ReleaseKey(Key::W);
    l.Frame();
    // Control is still held here; letting go of the direction key alone must bring the pitch back.
    EXPECT_EQ(l.sound->pitch, 1.0f);
    l.input.ReleaseKey(Key::LeftControl);
    l.input.PressKey(Key::LeftAlt);
    l.input.PressKey(Key::S);
    l.Run(0.5);
    // Now the plate moves at its own speed, 25 frames of 0.4 degrees, from 0 to -10. The arm must
    // stay at 5, although S belongs to its pair as well.
    EXPECT_NEAR(l.Plate(), -10, 1e-3);
    EXPECT_NEAR(l.Arm(), 5, 1e-3);
}

TEST(FrontArrow, TheSliderStepsThePlateAgainstItsValue) {
    Loader l;
    l.Frame();
    l.fa->OnValueChanged(50);
    // The step is the slider's value times the frame time, with the sign turned and without
    // plateSpeed: 50 * 0.02 = 1 degree, so 5 becomes 4.
    EXPECT_NEAR(l.Plate(), 5 - 50 * kDt, 1e-5);
    l.fa->OnValueChanged(-3000);  // 60 degrees up to 64: out of range, skipped
    EXPECT_NEAR(l.Plate(), 4, 1e-5);
}

TEST(FrontArrow, CylinderEndsLookAtEachOtherAfterTheFrame) {
    Loader l;
    // One end sits on the loader's root and the other on the plate, so lifting the arm moves them
    // against each other and the aim has to be renewed.
    l.fa->Pis1T = l.Node("Pis1T", &l.rt.Roots()[0]->transform().gameObject(), {0, 0.2f, 0});
    l.fa->Pis2T = l.Node("Pis2T", &l.fa->plate->gameObject(), {0, 0.4f, 0});
    l.fa->Pis1C = l.Node("Pis1C");  // an end alone: skipped
    l.Stick({0, -1});
    l.Run(0.5);
    // World positions as they stand after the last frame. The dot product of two unit vectors is 1
    // only when they point the same way, so ends aimed before the arm's last step would be
    // slightly off.
    const Vec3 a = l.fa->Pis1T->position(), b = l.fa->Pis2T->position();
    EXPECT_NEAR(eng::Dot(l.fa->Pis1T->forward(), eng::Normalize(b - a)), 1, 1e-4);
    EXPECT_NEAR(eng::Dot(l.fa->Pis2T->forward(), eng::Normalize(a - b)), 1, 1e-4);
    EXPECT_EQ(l.fa->Pis1C->rotation(), eng::QuatIdentity());
}

TEST(FrontArrow, AMissingSoundEndsTheStepAtItsFirstUse) {
    Loader l;
    l.sound->Destroy();
    // A frame with the stick at rest gets through without the sound and leaves the plate posed at
    // 5 degrees, the value checked at the end.
    l.Frame();
    l.Stick({1, 0});
    l.Run(0.2);
    // The plate's angle is kept, but the step ends before the pose is written.
    EXPECT_NEAR(l.Plate(), 5 + 20 * kDt * 10, 1e-3);
    EXPECT_NEAR(eng::SignedAngle180(l.fa->plate->localEulerAngles().x), 5, 1e-3);
    // Ten frames fail in the same way, but the message may appear only once, so a missing sound
    // does not fill the log.
    EXPECT_EQ(eng::Log::CapturedCount("audioF"), 1);
}

// --- Single rotating and sliding pieces ---

struct Pieces : Scene {
    RearArron* rear = nullptr;
    eng::AudioSource* sound = nullptr;
    // The rear arm shares its object with the sound source. Pieces without a source of their own
    // are given this rear arm and set the pitch through it.
    Pieces() {
        auto& r = rt.CreateObject("Rear");
        sound = &r.AddComponent<eng::AudioSource>();
        // The clip is synthesized, so no sound file is needed, and the source has something to
        // play when a test expects it to start.
        sound->clip = eng::MakeSynthClip("hydraulic");
        rear = &r.AddComponent<RearArron>();
    }
};

TEST(FrontBucket, AtItsLimitItStopsExactlyThereAndStays) {
    Pieces p;
    auto& o = p.rt.CreateObject("Bucket");
    auto& b = o.AddComponent<FrontBucket>();
    b.piece.target = o.transform();
    // The order is forward key, modifier, backward key: Alt with E turns towards maxAngle, Alt
    // with Q towards minAngle.
    b.piece.keys = {Key::E, Key::LeftAlt, Key::Q};
    b.piece.speed = 30, b.piece.minAngle = -20, b.piece.maxAngle = 25;
    b.piece.myRotAxis = 2;
    p.input.PressKey(Key::LeftAlt);
    p.input.PressKey(Key::E);
    p.Run(2);
    // At 0.6 degrees a frame 25 is no whole number of steps, so the last one must be cut to the
    // limit. FrontArrow differs: it skips such a step and stops short.
    EXPECT_EQ(b.piece.Angle(), 25.0f);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 25, 1e-3);
    p.input.ReleaseKey(Key::E);
    p.input.PressKey(Key::Q);
    // The way from 25 to -20 is 45 degrees, or 1.5 seconds; the rest of the time checks that the
    // piece stays at its limit.
    p.Run(3);
    EXPECT_EQ(b.piece.Angle(), -20.0f);
}

TEST(FrontBucket, ANegativeStartAngleIsReadAsNegative) {
    Pieces p;
    auto& o = p.rt.CreateObject("Bucket");
    // Read back from the transform, -10 may come as 350. Taken as it is, that would lie outside
    // -20 to 25 from the start.
    o.transform().SetLocalEulerAngles({-10, 0, 0});
    auto& b = o.AddComponent<FrontBucket>();
    b.piece.target = o.transform();
    b.piece.minAngle = -20, b.piece.maxAngle = 25;
    p.Frame();
    EXPECT_NEAR(b.piece.Angle(), -10, 1e-3);
}

TEST(Ticks, SetsTheRearArmsPitchWhileMovingAndBackOnRelease) {
    Pieces p;
    auto& o = p.rt.CreateObject("Tick");
    auto& t = o.AddComponent<Ticks>();
    t.soundG = p.rear;
    t.piece.target = o.transform();
    t.piece.keys = {Key::E, Key::LeftAlt, Key::Q};
    t.piece.speed = 30, t.piece.maxAngle = 25;
    p.input.PressKey(Key::LeftAlt);
    p.input.PressKey(Key::E);
    // The piece turns only 6 of its 25 degrees in this time, so it is still moving when the pitch
    // is read.
    p.Run(0.2);
    EXPECT_NEAR(p.sound->pitch, 1.14f, 1e-6);
    p.input.ReleaseKey(Key::E);
    p.Frame();
    EXPECT_EQ(p.sound->pitch, 1.0f);
}

TEST(FrontLift, ASlidingPieceLandsExactlyOnItsEndPoint) {
    Pieces p;
    auto& o = p.rt.CreateObject("Lift");
    auto& f = o.AddComponent<FrontLift>();
    f.soundG = p.rear;
    f.targetL = p.Node("LiftL", nullptr, {0, 0, 0});
    f.targetR = p.Node("LiftR", nullptr, {0, 0, 0});
    f.forwardL = {0, -0.45f, 0.1f}, f.rearL = {0, 0, 0};
    f.forwardR = {0, -0.45f, 0.1f}, f.rearR = {0, 0, 0};
    f.speed = 0.7f;  // 0.014 a frame: the distance is no whole number of steps
    // Only the left part gets keys, which lets the test see that the two parts move independently.
    f.KeyAB_L = Key::LeftControl, f.KeyFOR_L = Key::Z, f.KeyBAK_L = Key::X;
    p.input.PressKey(Key::LeftControl);
    p.input.PressKey(Key::Z);
    p.Run(1.5);
    // The way is about 0.461 long, or 32.9 steps of 0.014, so the 33rd step would overshoot and
    // must land on the end point itself. The comparison is exact on purpose.
    EXPECT_EQ(f.targetL->localPosition(), f.forwardL);
    EXPECT_EQ(f.targetR->localPosition(), Vec3(0)) << "the right part has its own keys";
    // The part arrived long before the 1.5 seconds were over; the raised pitch follows the held
    // keys, not the movement.
    EXPECT_NEAR(p.sound->pitch, 1.14f, 1e-6);
    p.input.ReleaseKey(Key::Z);
    p.input.PressKey(Key::X);
    p.Run(1.5);
    EXPECT_EQ(f.targetL->localPosition(), f.rearL);
}

// --- Rear arm ---

struct Rear : Pieces {
    Rear() {
        RearArron& r = *rear;
        // Sets up a sliding piece that goes 1 unit a second towards fwd. Its rear point is left at
        // the default, the origin, where the node also starts.
        auto slide = [&](backhoe::SlidingPiece& s, const char* n, Vec3 fwd) {
            s.target = Node(n);
            s.forwardPoint = fwd;
            s.speed = 1;
        };
        slide(r.targetA_L, "LiftL", {0, -0.5f, 0});
        slide(r.targetB_R, "LiftR", {0, -0.5f, 0});
        slide(r.arrow0, "Swing", {0.6f, 0, 0});
        // The swing starts in the middle, with 0.6 to go on either side, so it needs a rear point
        // of its own.
        r.arrow0.rearPoint = {-0.6f, 0, 0};
        slide(r.arrow5, "Extra", {0, 0, 0.3f});
        // This piece has no stick or button in these tests, so it gets keys here.
        r.arrow5.keys = {Key::R, Key::LeftShift, Key::F};
        backhoe::RotatingPiece* rots[] = {&r.Arrow1, &r.Arrow2, &r.Arrow3, &r.Arrow4};
        for (int i = 0; i < 4; ++i) {
            rots[i]->target = Node("Arrow" + std::to_string(i + 1));
            // At 10 degrees a second the longest run here turns 20 degrees, so the limits of 50
            // are never reached and the angles show pure movement.
            rots[i]->speed = 10, rots[i]->minAngle = -50, rots[i]->maxAngle = 50;
        }
    }
    // Counts from 1, like the names Arrow1 to Arrow4; 0 would read before the array.
    float A(int i) const {
        const backhoe::RotatingPiece* rots[] = {&rear->Arrow1, &rear->Arrow2, &rear->Arrow3, &rear->Arrow4};
        return rots[i - 1]->Angle();
    }
};

TEST(RearArron, TheTwoSticksDriveTheBoomsTheBucketAndTheTiltingPiece) {
    struct Case {
        const char* name;
        const char* stick;
        eng::Vec2 value;
        // The one arrow expected to move, counted from 1; 0 means none, as in the dead zone cases,
        // and is never passed to A.
        int arrow;
        float sign;
    };
    const Case cases[] = {
        {"sagdozer_right_opens_bucket", "sagdozer", {0.31f, 0}, 1, 1},
        {"sagdozer_left_closes_bucket", "sagdozer", {-0.31f, 0}, 1, -1},
        {"sagdozer_up_first_boom_out", "sagdozer", {0, 0.31f}, 2, 1},
        {"sagdozer_down_first_boom_in", "sagdozer", {0, -0.31f}, 2, -1},
        {"arkasagdozer_up_second_boom_out", "arkasagdozer", {0, 0.31f}, 3, 1},
        {"arkasagdozer_down_second_boom_in", "arkasagdozer", {0, -0.31f}, 3, -1},
        {"arkasagdozer_right_piece_open", "arkasagdozer", {0.31f, 0}, 4, 1},
        {"arkasagdozer_left_piece_close", "arkasagdozer", {-0.31f, 0}, 4, -1},
        {"sagdozer_dead_zone", "sagdozer", {0.3f, -0.3f}, 0, 0},
        {"arkasagdozer_dead_zone", "arkasagdozer", {-0.3f, 0.3f}, 0, 0},
    };
    for (const Case& c : cases) {
        Rear r;
        r.input.SetJoystick(c.stick, c.value);
        for (int i = 0; i < 10; ++i) r.Frame();
        // All four arrows are checked in each case, so a stick axis that also moved a second arrow
        // would fail. The expected turn is 10 frames of 0.2 degrees, 2 in all.
        for (int a = 1; a <= 4; ++a)
            EXPECT_NEAR(r.A(a), a == c.arrow ? c.sign * 10 * 10 * kDt : 0, 1e-4) << c.name << " Arrow" << a;
    }
}

TEST(RearArron, StickDrivenButtonsAreOverwrittenWhileTheLiftsAndSwingKeepTheirs) {
    Rear r;
    // The first three calls are for pieces the sticks drive. The sticks are at rest and overwrite
    // them on each frame, so only the last two calls, for the lifts and the swing, take effect.
    r.rear->kepcebirac();
    r.rear->bomikiileriac();
    r.rear->arkabomacs();
    r.rear->arkakaldirbuton();
    r.rear->arkakepcesabirsol();
    r.Run(1);
    for (int a = 1; a <= 4; ++a) EXPECT_EQ(r.A(a), 0.0f) << "Arrow" << a;
    EXPECT_EQ(r.rear->targetA_L.target->localPosition(), Vec3(0, -0.5f, 0));
    EXPECT_EQ(r.rear->targetB_R.target->localPosition(), Vec3(0, -0.5f, 0));
    EXPECT_EQ(r.rear->arrow0.target->localPosition(), Vec3(0.6f, 0, 0));
    // Each button is let go before its opposite is pressed, so the two directions are not held
    // together.
    r.rear->arkakaldirbutondur();
    r.rear->arkaindirbuton();
    r.rear->arkakepcesabirsoldur();
    r.rear->arkakepcesabitsag();
    // The swing crosses from 0.6 to -0.6, which takes 1.2 seconds at 1 unit a second; one second
    // as above would not be enough.
    r.Run(1.5);
    EXPECT_EQ(r.rear->targetA_L.target->localPosition(), Vec3(0));
    EXPECT_EQ(r.rear->arrow0.target->localPosition(), Vec3(-0.6f, 0, 0));
}

TEST(RearArron, TheSecondButtonPairWorksTheFirstBoomToo) {
    Rear r;
    // Unlike bomikiileriac, this request outlasts a stick at rest and still turns the boom.
    r.rear->bomkokac();
    r.Run(1);
    EXPECT_NEAR(r.A(2), 10, 1e-3);
    r.rear->bombacdur();
    r.rear->bomkokkapat();
    r.Run(2);
    // Two seconds are 20 degrees, from 10 back through 0 to -10.
    EXPECT_NEAR(r.A(2), -10, 1e-3);
}

TEST(RearArron, TheExtraPieceMovesByKeysAloneWithThePitch) {
    Rear r;
    r.input.PressKey(Key::LeftShift);
    r.input.PressKey(Key::R);
    r.Run(1);
    EXPECT_EQ(r.rear->arrow5.target->localPosition(), Vec3(0, 0, 0.3f));
    // The piece reached its end after 0.3 seconds; the pitch stays up for as long as the keys are
    // held.
    EXPECT_NEAR(r.sound->pitch, 1.14f, 1e-6);
    r.input.ReleaseKey(Key::R);
    r.Frame();
    EXPECT_EQ(r.sound->pitch, 1.0f);
}

TEST(RearArron, TheLeftLiftsKeysStartTheHydraulicSound) {
    Rear r;
    // The keys are set here because Rear gives the lifts none; until they are pressed the source
    // must be silent.
    r.rear->targetA_L.keys = {Key::T, Key::LeftShift, Key::G};
    EXPECT_FALSE(r.sound->isPlaying());
    r.input.PressKey(Key::LeftShift);
    r.input.PressKey(Key::T);
    r.Frame();
    EXPECT_TRUE(r.sound->isPlaying());
}

TEST(RearArron, CylinderPairsAimAtEachOtherAfterTheFrame) {
    Rear r;
    r.rear->Piston1B = r.Node("P1", nullptr, {0, 0, 0});
    // This end hangs 2 units out on the first boom, so turning the boom moves it while the other
    // end stays at the origin.
    r.rear->Piston2B = r.Node("P2", &r.rear->Arrow2.target->gameObject(), {0, 0, 2});
    r.input.SetJoystick("sagdozer", {0, 1});
    r.Run(1);
    const Vec3 a = r.rear->Piston1B->position(), b = r.rear->Piston2B->position();
    EXPECT_NEAR(eng::Dot(r.rear->Piston1B->forward(), eng::Normalize(b - a)), 1, 1e-4);
    EXPECT_NEAR(eng::Dot(r.rear->Piston2B->forward(), eng::Normalize(a - b)), 1, 1e-4);
}

// --- On-screen buttons for the key-only pieces ---

TEST(KeyPairButton, HoldsItsKeysWhilePressedAndASharedModifierUntilBothAreLetGo) {
    Pieces p;
    auto& canvas = p.rt.CreateObject("Canvas");
    auto& up = canvas.CreateChild("Up").AddComponent<KeyPairButton>();
    auto& down = canvas.CreateChild("Down").AddComponent<KeyPairButton>();
    // Both buttons hold the same modifier, which is the point of the test: one of them letting go
    // must not take it from the other.
    up.KeyAB = down.KeyAB = Key::LeftControl;
    up.KeyDir = Key::Z, down.KeyDir = Key::X;
    up.basili();
    down.basili();
    p.Frame();
    EXPECT_TRUE(p.input.GetKey(Key::LeftControl) && p.input.GetKey(Key::Z) && p.input.GetKey(Key::X));
    up.basilidur();
    p.Frame();
    EXPECT_FALSE(p.input.GetKey(Key::Z));
    // Releasing the first button drops its own key Z, but Control stays down because the second
    // button still holds it.
    EXPECT_TRUE(p.input.GetKey(Key::LeftControl));
    down.basilidur();
    p.Frame();
    EXPECT_FALSE(p.input.GetKey(Key::LeftControl));
}

}  // namespace
