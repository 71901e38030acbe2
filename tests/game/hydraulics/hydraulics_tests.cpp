// The hydraulic parts and their controllers on the least scene: one part object, one
// controller, the input service, fixed frames of 0.02 s.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/hydraulics/dump_truck_controller.h"
#include "game/hydraulics/mechanical_part.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "tests/support/quiet_log.h"

using namespace hydraulics;

namespace {

// Drives the hydraulic controllers and the rotating part with sticks, button operations and fixed
// 0.02 s frames, and checks tilt, angle, events and log lines. Each test builds its own Rig,
// usually sets fields before the first frame, because in that frame the controller takes the
// part's tilt, and then runs frames. A controller turns its flags into a tilt, the part turns the
// tilt into an angle between _min and _max, and its events reach EventProbe as named operations.
// Stick behaviour is checked from one table of cases; the later tests mainly use the controller
// that reads no stick.
constexpr double kDt = 0.02;

/// Counts the scene-bound callbacks it receives.
class EventProbe : public eng::Component {
    ENG_COMPONENT(EventProbe)
public:
    int min = 0, max = 0, started = 0, finished = 0;
    void Bind(eng::FieldVisitor& f) override {
        f.Op("Min", eng::Operation([this] { ++min; }));
        f.Op("Max", eng::Operation([this] { ++max; }));
        f.Op("Started", eng::Operation([this] { ++started; }));
        f.Op("Finished", eng::Operation([this] { ++finished; }));
    }
};

// One scene for one test. The raw pointers refer to objects and components held by rt, so they are
// good only while the Rig lives. dumpBed and rotatedObject are wired after make but before the
// first frame, when the controller starts.
struct Rig {
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    eng::Runtime rt;
    eng::Input input;
    eng::GameObject* partObj = nullptr;
    RotatingMechanicalPart* part = nullptr;
    HydraulicController* ctl = nullptr;
    EventProbe* probe = nullptr;
    eng::GameObject* spun = nullptr;

    /// `make` adds the controller; it comes before the part in scene order, as on the machines.
    explicit Rig(const std::function<HydraulicController&(eng::GameObject&)>& make) {
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        auto& probeObj = rt.CreateObject("Probe");
        probe = &probeObj.AddComponent<EventProbe>();
        // Created before the bed, so the part sees a new tilt in the same frame; the limit event
        // test relies on the raise step and the event falling in one frame.
        auto& ctlObj = rt.CreateObject("Controller");
        partObj = &rt.CreateObject("Bed");
        part = &partObj->AddComponent<RotatingMechanicalPartKamyon>();
        part->_min = {0, 0, 0};
        part->_max = {50, 0, 0};
        auto wire = [&](std::vector<eng::UiCall>& list, const char* op) {
            eng::UiCall c;
            c.target = probeObj;
            c.component = "EventProbe";
            c.operation = op;
            list.push_back(c);
        };
        wire(part->_reachedMin, "Min");
        wire(part->_reachedMax, "Max");
        wire(part->_startedMovement, "Started");
        wire(part->_finishedMovement, "Finished");
        spun = &rt.CreateObject("Body");
        ctl = &make(ctlObj);
        ctl->dumpBed = part;
        ctl->rotatedObject = spun->transform();
    }
    void Frame() { rt.Frame(kDt); }
    void Run(double s) { rt.Simulate(s, kDt); }
    void Stick(const std::string& name, eng::Vec2 v) { input.SetJoystick(name, v); }
    float BedAngle() const { return part->transform().localEulerAngles().x; }
};

// Turns a controller type into a plain function, so that tables can hold types as values and Rig
// can add a fresh one for each run.
template <class T>
HydraulicController& Make(eng::GameObject& o) {
    return o.AddComponent<T>();
}

// --- Joysticks: which axis of which stick moves each controller, and the dead zone ---

struct StickCase {
    const char* name;
    std::function<HydraulicController&(eng::GameObject&)> make;
    const char* joystick;
    bool vertical;
    float sign;      // the reading's sign that raises (tilts up); the body turns left (-y) on it
    bool body = false;
};

// Lists a controller once per stick it answers, so the two types that read two sticks appear
// twice. Sticks are shared: on sag the vertical axis moves the short arm and the horizontal axis
// the bucket, which is why the test of the other axis matters.
std::vector<StickCase> StickCases() {
    return {
        {"DumpBed_dozer", Make<DumpTruckController>, "dozer", true, 1},
        {"DumpBed_asd", Make<DumpTruckController>, "asd", true, 1},
        {"Body_asd", Make<DumpTruckControllerGovde>, "asd", false, -1, true},
        {"ShortArm_sag", Make<DumpTruckControllerKisakol>, "sag", true, 1},
        {"Bucket_sag", Make<DumpTruckControllerKova>, "sag", false, 1},
        {"Bucket_dozer", Make<DumpTruckControllerKova>, "dozer", false, 1},
        {"Tip_dozer", Make<DumpTruckControlleruc>, "dozer", false, 1},
        {"TipCylinder_dozer", Make<DumpTruckControllerUcpiston>, "dozer", false, 1},
    };
}

struct Name {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& i) const {
        return i.param.name;
    }
};

class StickTest : public ::testing::TestWithParam<StickCase> {};

eng::Vec2 Reading(const StickCase& c, float v) { return c.vertical ? eng::Vec2{0, v} : eng::Vec2{v, 0}; }

// Moves the controller for `frames` frames with the stick at `value` and returns what moved:
// the tilt for the parts, the body's turn about y (degrees, -180..180) for the body.
float Moved(const StickCase& c, float value, int frames = 10) {
    Rig r(c.make);
    // Half tilt leaves room both ways: ten frames move it at most 0.04, far from the limits at 0
    // and 1.
    r.part->SetMovementInput(0.5f);
    r.Frame();  // start: the controller takes the part's tilt
    const float tilt0 = r.ctl->DumpBedTilt();
    r.Stick(c.joystick, Reading(c, value));
    for (int i = 0; i < frames; ++i) r.Frame();
    // The body starts at 0, so its angle is already the change; the signed form gives -3.6 instead
    // of 356.4 for a left turn.
    if (c.body) return eng::SignedAngle180(r.spun->transform().localEulerAngles().y);
    return r.ctl->DumpBedTilt() - tilt0;
}

TEST_P(StickTest, ExactlyThePointThreeDeadZoneMovesNothingEitherWay) {
    const auto& c = GetParam();
    // Exact equality is meant: no step may run at all. The float 0.3f lies slightly above the
    // double 0.3, so a comparison with a double limit would let this reading through.
    EXPECT_EQ(Moved(c, 0.3f), 0.0f);
    EXPECT_EQ(Moved(c, -0.3f), 0.0f);
}

TEST_P(StickTest, JustPastTheDeadZoneMovesTheWayTheStickPoints) {
    const auto& c = GetParam();
    const float up = Moved(c, 0.31f * c.sign);
    const float down = Moved(c, -0.31f * c.sign);
    if (c.body) {
        // The first frame acts on flags that the stick has not set yet: 9 frames of 20 deg/s.
        EXPECT_NEAR(up, -20 * 9 * kDt, 1e-3);
        EXPECT_NEAR(down, +20 * 9 * kDt, 1e-3);
    } else {
        // The tilt also loses the first frame: nine steps of 0.2 * 0.02 = 0.004 give 0.036. A
        // deflection of 0.31 already yields the full speed.
        EXPECT_NEAR(up, 0.2 * 9 * kDt, 1e-5);
        EXPECT_NEAR(down, -0.2 * 9 * kDt, 1e-5);
    }
}

TEST_P(StickTest, TheOtherAxisOfTheStickMovesNothing) {
    const auto& c = GetParam();
    StickCase other = c;
    // Only the test's reading changes axis; the controller is still the one from c.make, so full
    // deflection lands on the axis it has to ignore.
    other.vertical = !c.vertical;
    EXPECT_EQ(Moved(other, 1.0f), 0.0f);
    EXPECT_EQ(Moved(other, -1.0f), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Controllers, StickTest, ::testing::ValuesIn(StickCases()), Name());

TEST(DumpTruckControllerKamyon, IgnoresEveryJoystickAndMovesOnItsButtonsAlone) {
    Rig r(Make<DumpTruckControllerKamyon>);
    for (const char* s : {"dozer", "asd", "sag"}) r.Stick(s, {1, 1});
    r.Run(1);
    EXPECT_EQ(r.ctl->DumpBedTilt(), 0.0f);
    r.ctl->kaldirsistem();
    r.Run(1);
    EXPECT_NEAR(r.ctl->DumpBedTilt(), 0.2f, 1e-4);
    r.ctl->kaldirdur();
    r.Run(1);
    EXPECT_NEAR(r.ctl->DumpBedTilt(), 0.2f, 1e-4);
    r.ctl->indirsistem();
    r.Run(0.5);
    EXPECT_NEAR(r.ctl->DumpBedTilt(), 0.1f, 1e-4);
}

TEST(DumpTruckController, TheJoystickReadOverwritesAButtonFlagAfterOneFrame) {
    Rig r(Make<DumpTruckController>);
    r.Frame();
    r.ctl->kaldirsistem();
    r.Run(1);
    // One frame acts on the pressed flag, then the resting stick clears it.
    EXPECT_NEAR(r.ctl->DumpBedTilt(), 0.2f * kDt, 1e-6);
    EXPECT_FALSE(r.ctl->kaldir);
}

// --- Tilt, limits and events ---

TEST(DumpTruckControllerKamyon, FullTiltTakesFiveSecondsAtTheDefaultSpeedAndStaysAtOne) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.ctl->kaldirsistem();
    // 245 frames of 0.004 give 0.98. Ten more would give 1.02, so the exact 1 afterwards shows the
    // clamp and not just the sum.
    r.Run(4.9);
    EXPECT_LT(r.ctl->DumpBedTilt(), 1.0f);
    r.Run(0.2);
    EXPECT_EQ(r.ctl->DumpBedTilt(), 1.0f);
    r.Run(2);
    EXPECT_EQ(r.ctl->DumpBedTilt(), 1.0f);
    EXPECT_EQ(r.part->MovementInput(), 1.0f);
    EXPECT_NEAR(r.BedAngle(), 50, 1e-3);
}

TEST(RotatingMechanicalPart, AtTiltOneItReportsTheEndOfMotionOneFrameLater) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.part->SetMovementInput(0.99f);
    r.ctl->kaldirsistem();
    r.Frame();  // start; this frame's raise step reaches 0.994
    ASSERT_LT(r.part->MovementInput(), 1.0f);
    r.Frame();  // 0.998
    r.Frame();  // 1: the limit event, still moving
    ASSERT_EQ(r.part->MovementInput(), 1.0f);
    EXPECT_EQ(r.probe->max, 1);
    EXPECT_EQ(r.probe->finished, 0);
    EXPECT_TRUE(r.part->IsMoving());
    r.Frame();  // the raise step finds the tilt unchanged: motion finished
    EXPECT_FALSE(r.part->IsMoving());
    EXPECT_EQ(r.probe->finished, 1);
    r.Run(1);
    EXPECT_EQ(r.probe->max, 1) << "the limit event fires on reaching 1, not on every step at 1";
    EXPECT_EQ(r.probe->finished, 1);
}

TEST(RotatingMechanicalPart, StartAndLimitEventsFollowTheTilt) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.part->SetMovementInput(0.5f);
    r.Frame();  // moving on the first frame: no start event then
    EXPECT_EQ(r.probe->started, 0);
    EXPECT_NEAR(r.BedAngle(), 25, 1e-3);
    r.Frame();  // no new assignment: the part still counts as moving
    EXPECT_EQ(r.probe->finished, 0);
    r.ctl->SetDumpBedTilt(0.5f);  // the same tilt: motion stops
    r.Frame();
    EXPECT_EQ(r.probe->finished, 1);
    r.ctl->kaldirsistem();
    r.Frame();
    EXPECT_EQ(r.probe->started, 1);
    r.ctl->kaldirdur();
    r.ctl->indirsistem();
    // Lowering from 0.504 takes 126 frames, about 2.5 s, so 3 s also covers the unchanged step
    // that ends the motion. Finished grows by just one, so reversing from raise to lower counts as
    // no stop.
    r.Run(3);
    EXPECT_EQ(r.part->MovementInput(), 0.0f);
    EXPECT_EQ(r.probe->min, 1);
    EXPECT_EQ(r.probe->max, 0);
    EXPECT_EQ(r.probe->finished, 2);
}

TEST(RotatingMechanicalPart, LinearModeTurnsBetweenTheLimitsPerComponent) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.part->_min = {10, -20, 0};
    r.part->_max = {50, 20, 0};
    // A quarter of the way: x is 10 + 0.25 * 40 = 20 and y is -20 + 0.25 * 40 = -10, which may
    // read back as 350 and is therefore compared in signed form.
    r.part->SetMovementInput(0.25f);
    r.Frame();
    const eng::Vec3 e = r.part->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3);
    EXPECT_NEAR(eng::SignedAngle180(e.y), -10, 1e-3);
}

TEST(RotatingMechanicalPart, CurveModeTakesTheTravelFromTheCurveClampedToTheEnds) {
    struct Case {
        float tilt, expectedAngle;
    };
    // A curve through (0, 0), (0.5, 1.2), (1, 1): past 1 at the middle, clamped there.
    for (Case c : {Case{0.5f, 50}, Case{1.0f, 50}, Case{0.0f, 0}}) {
        Rig r(Make<DumpTruckControllerKamyon>);
        r.part->_movingMode = int(MovingMode::Curve);
        // At tilt 0.5 this curve gives 1.2, which unclamped would be 60 degrees; the clamp holds
        // it at 50.
        r.part->_movementFunction.keys = {{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}};
        r.part->SetMovementInput(0.3f);  // a move first, so that every case assigns a change
        r.Frame();
        r.part->SetMovementInput(c.tilt);
        r.Frame();
        EXPECT_NEAR(r.BedAngle(), c.expectedAngle, 1e-3) << "tilt " << c.tilt;
    }
}

TEST(MovementCurve, DefaultIsTheStraightLineAndEndsHold) {
    MovementCurve c;
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-6);
    EXPECT_EQ(c.Evaluate(-1), 0.0f);
    EXPECT_EQ(c.Evaluate(2), 1.0f);
    // A curve without keys yields 0, not the default line, which would give 0.5 here.
    EXPECT_EQ(MovementCurve{{}}.Evaluate(0.5f), 0.0f);
}

TEST(RotatingMechanicalPart, AnUnknownMovingModeIsLoggedAndLinearIsUsed) {
    Rig r(Make<DumpTruckControllerKamyon>);
    // 7 is no known mode. The part writes the fallback back into the field, and tilt 0.5 giving 25
    // degrees shows that the linear path was taken.
    r.part->_movingMode = 7;
    r.part->SetMovementInput(0.5f);
    r.Frame();
    EXPECT_EQ(r.part->_movingMode, 0);
    EXPECT_TRUE(eng::Log::CapturedContains("_movingMode 7"));
    EXPECT_NEAR(r.BedAngle(), 25, 1e-3);
}

// --- Start, steps, the body ---

TEST(HydraulicController, StartTakesThePartsTiltAndMakesTheSpeedPositive) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.part->SetMovementInput(0.4f);
    r.ctl->dumpBedSpeed = -0.5f;
    r.Frame();
    EXPECT_EQ(r.ctl->DumpBedTilt(), 0.4f);
    EXPECT_EQ(r.ctl->dumpBedSpeed, 0.5f);
    // These operations act at once, without a frame, in fixed steps of 0.01 that do not depend on
    // dumpBedSpeed: 0.4 to 0.41, then two steps down to 0.39.
    r.ctl->kaldirmsistem();
    EXPECT_NEAR(r.ctl->DumpBedTilt(), 0.41f, 1e-6);
    r.ctl->indirmesistem();
    r.ctl->indirmesistem();
    EXPECT_NEAR(r.ctl->DumpBedTilt(), 0.39f, 1e-6);
}

TEST(HydraulicController, RaisingLogsItsWorkLine) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.ctl->kaldirsistem();
    r.Run(0.1);
    // 0.1 s is five frames, and each raising frame writes one line, the start frame included.
    EXPECT_EQ(eng::Log::CapturedCount("calisiyor"), 5);
}

TEST(HydraulicController, AMissingPartEndsTheStepAndLogsOnce) {
    Rig r(Make<DumpTruckControllerKamyon>);
    r.ctl->dumpBed = nullptr;
    r.ctl->kaldirsistem();
    r.Run(0.2);
    EXPECT_EQ(r.BedAngle(), 0.0f);
    EXPECT_EQ(eng::Log::CapturedCount("dumpBed"), 1);
}

TEST(DumpTruckControllerGovde, SpinsWithoutLimitInBothDirectionsAndLeavesTheTilt) {
    Rig r(Make<DumpTruckControllerGovde>);
    r.Stick("asd", {-1, 0});
    r.Run(20);  // 400 degrees to the left, past a full turn
    // Comparing the forward vector avoids the wrap of angles: -399.6 degrees points the same way
    // as -39.6.
    const eng::Vec3 f = r.spun->transform().forward();
    const float expected = -20 * (20 - kDt);  // the first frame acts before the stick is read
    EXPECT_NEAR(f.x, std::sin(expected * eng::kPi / 180), 1e-3);
    EXPECT_NEAR(f.z, std::cos(expected * eng::kPi / 180), 1e-3);
    r.Stick("asd", {1, 0});
    r.Run(40);
    const eng::Vec3 g = r.spun->transform().forward();
    // The first frame still acts on the left flag of the last reading.
    const float back = expected - 20 * kDt + 20 * (40 - kDt);
    // -399.6 - 0.4 + 799.6 = 399.6, so the body has gone past a full turn the other way too.
    EXPECT_NEAR(g.x, std::sin(back * eng::kPi / 180), 1e-3);
    EXPECT_NEAR(g.z, std::cos(back * eng::kPi / 180), 1e-3);
    EXPECT_EQ(r.ctl->DumpBedTilt(), 0.0f);
}

// --- What the scenes see ---

struct FieldNames : eng::NullFieldVisitor {
    using eng::NullFieldVisitor::Field;
    // Holds only bool, float and reference fields, as only those three overloads are overridden; a
    // field bound as another type would count as absent.
    std::set<std::string> names;
    void Field(const char* n, bool&, const char*) override { names.insert(n); }
    void Field(const char* n, float&, const char*) override { names.insert(n); }
    void Field(const char* n, eng::RefBase&, const char*) override { names.insert(n); }
};

// Scene files name components by type, so each controller must keep its own TypeName and field
// list. kaldirnew belongs to the two types that read two sticks, and rotatedObject to the body
// controller alone.
TEST(HydraulicController, EachCopyKeepsItsOwnNameAndFields) {
    struct Case {
        std::function<HydraulicController&(eng::GameObject&)> make;
        const char* typeName;
        bool secondPair, body;
    };
    const Case cases[] = {
        {Make<DumpTruckController>, "DumpTruckController", true, false},
        {Make<DumpTruckControllerKamyon>, "DumpTruckControllerKamyon", false, false},
        {Make<DumpTruckControllerGovde>, "DumpTruckControllerGovde", false, true},
        {Make<DumpTruckControllerKisakol>, "DumpTruckControllerKisakol", false, false},
        {Make<DumpTruckControllerKova>, "DumpTruckControllerKova", true, false},
        {Make<DumpTruckControlleruc>, "DumpTruckControlleruc", false, false},
        {Make<DumpTruckControllerUcpiston>, "DumpTruckControllerUcpiston", false, false},
    };
    for (const Case& c : cases) {
        Rig r(c.make);
        FieldNames v;
        r.ctl->Bind(v);
        EXPECT_STREQ(r.ctl->TypeName(), c.typeName);
        EXPECT_EQ(v.names.count("kaldirnew"), c.secondPair ? 1u : 0u) << c.typeName;
        EXPECT_EQ(v.names.count("rotatedObject"), c.body ? 1u : 0u) << c.typeName;
        EXPECT_EQ(v.names.count("dumpBed"), 1u) << c.typeName;
    }
}

}  // namespace
