/*
 * Builds a small scene from JSON text and checks how an Animator plays it: key sampling, clip
 * events, transitions, order within a frame, failed lookups at run time and refusals at load.
 * Machine() makes the scene text, with a few parts a test can swap. AnimatorTest registers the
 * component types, loads that text into a Runtime and keeps pointers to the animator and the event
 * receiver. Tests then set parameters, run frames and read the pose from the transforms or the
 * events from the receiver's list. The refusal cases stop at the load and look only at its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/core.h"
#include "platform/scene_io/scene_file.h"
#include "tests/support/quiet_log.h"

using namespace eng;

namespace {

// Receives the clip events: records "operation(argument)".
class Receiver : public Component {
    ENG_COMPONENT(Receiver)
public:
    // Kept in order of arrival, so a comparison checks the sequence of events as well as which
    // ones fired.
    std::vector<std::string> calls;
    // The names given here are what a clip event's "operation" is looked up by when the scene
    // loads; an event naming anything else makes the load fail.
    void Bind(FieldVisitor& f) override {
        f.Op("Reached", IntOperation([this](int x) { calls.push_back("Reached(" + std::to_string(x) + ")"); }));
        f.Op("Passed", IntOperation([this](int x) { calls.push_back("Passed(" + std::to_string(x) + ")"); }));
        // Takes no integer, so an event that names it is refused although the name exists; the
        // eventOperationWithoutInteger case depends on that.
        f.Op("NoArgument", Operation([] {}));
    }
};

// Sets the speed parameter in its frame step and reads the arm's pose in the after-frames step.
class Driver : public Component {
    ENG_COMPONENT(Driver)
public:
    Ref<Animator> anim;
    Ref<Transform> arm;
    float speed = 0;
    // Starts at a height the clip never gives (it spans 0 to 2), so a step that did not run cannot
    // pass for a reading.
    float seenInAfterFrame = -1;
    // Only the two references can be filled from scene text; speed is not bound and has to be set
    // from code.
    void Bind(FieldVisitor& f) override {
        ENG_FIELD(f, anim);
        ENG_FIELD(f, arm);
    }
    // Neither reference is checked before use here or in the after-frames step, so the scene must
    // fill both.
    void OnFrame() override { anim->SetFloat("Speed", speed); }
    void OnAfterFrame() override { seenInAfterFrame = arm->localPosition().y; }
};

// A 2-second clip that lifts "Arm" from y 0 to y 2 and turns "Arm/Tip" by 90 degrees;
// "Passed" at 1 s, "Reached" with 2 at the top end and with 0 at the bottom end.
std::string Machine(const std::string& animatorExtra = "", const std::string& clipExtra = "",
                    const std::string& trackTarget = "Arm", const std::string& eventOp = "Reached") {
    // The extra strings are spliced in as raw JSON behind a finished array element, so a non-empty
    // one has to start with a comma: clipExtra adds tracks to the first clip, animatorExtra adds
    // layers. The events are listed out of time order, with the one at 2 s first, so a correct
    // firing order cannot come from the list order. That first event is also the one eventOp
    // changes, hence events[0] in the refusal cases.
    return R"({"objects": [{"name": "Machine", "components": [
      {"type": "Receiver"},
      {"type": "Animator", "fields": {
        "parameters": [{"name": "Speed", "type": "float", "value": 0}, {"name": "Open", "type": "bool"},
                       {"name": "Position", "type": "int", "value": 1}],
        "clips": [{"name": "Lift", "length": 2,
                   "tracks": [{"target": ")" +
           trackTarget + R"(", "property": "position",
                               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 2, 0]}]},
                              {"target": "Arm/Tip", "property": "rotation", "interpolation": "smooth",
                               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 90, 0]}]})" +
           clipExtra + R"(],
                   "events": [{"time": 2, "operation": ")" +
           eventOp + R"(", "intParameter": 2},
                              {"time": 0, "operation": "Reached", "intParameter": 0},
                              {"time": 1, "operation": "Passed", "intParameter": 7}]},
                  {"name": "Door", "length": 1,
                   "tracks": [{"target": "Door", "property": "rotation",
                               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -80, 0]}]}]}],
        "layers": [{"name": "Arm", "defaultState": "Lift", "startTime": 0.5,
                    "states": [{"name": "Lift", "clip": "Lift", "speedParameter": "Speed"}]},
                   {"name": "Door", "states": [
                     {"name": "Closed", "clip": "Door", "speed": -1,
                      "transitions": [{"to": "Open", "keepTime": true,
                                       "conditions": [{"parameter": "Open", "mode": "true"}]}]},
                     {"name": "Open", "clip": "Door", "speed": 1,
                      "transitions": [{"to": "Closed", "keepTime": true,
                                       "conditions": [{"parameter": "Open", "mode": "false"}]},
                                      {"to": "Closed", "offset": 0,
                                       "conditions": [{"parameter": "Position", "mode": "equals", "threshold": 5}]}]}]})" +
           animatorExtra + R"(]}}],
      "children": [{"name": "Arm", "children": [{"name": "Tip"}]}, {"name": "Door"}]}]})";
}

// After SetUp only loading is possible: machine, anim and rec stay null until Build has succeeded.
class AnimatorTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        registry.Register<Animator>();
        registry.Register<Receiver>();
        registry.Register<Driver>();
        ctx.registry = &registry;
    }
    SceneLoadResult Load(const std::string& text) { return LoadSceneText(text, "test.json", ctx); }
    // Needs text with a root object "Machine" that carries an Animator and a Receiver. The roots
    // go into the runtime first because the lookup by path runs on it.
    void Build(const std::string& text = Machine()) {
        auto r = Load(text);
        ASSERT_TRUE(r.ok()) << r.error;
        rt.AddRoots(std::move(r.roots));
        machine = rt.Find("Machine");
        anim = machine->GetComponent<Animator>();
        rec = machine->GetComponent<Receiver>();
    }
    float ArmY() const { return rt.Find("Machine/Arm")->transform().localPosition().y; }
    float TipYaw() const { return SignedAngle180(rt.Find("Machine/Arm/Tip")->transform().localEulerAngles().y); }
    // The signed angle makes the open door read -80 and not 280.
    float DoorYaw() const { return SignedAngle180(rt.Find("Machine/Door")->transform().localEulerAngles().y); }

    ComponentRegistry registry;
    SceneFileContext ctx;
    Runtime rt;
    GameObject* machine = nullptr;
    Animator* anim = nullptr;
    Receiver* rec = nullptr;
};

// One run of the Lift clip. The clip lifts the arm 2 units in 2 s, so the expected height is 1 +
// speed x seconds, held between 0 and 2.
struct SpeedCase {
    const char* name;
    float speed;
    double seconds;
    float armY;  // the clip starts half way (y 1)
};

class AnimatorSpeed : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeed, ParameterSpeedDrivesPlaybackAndEndsClamp) {
    Build();
    const SpeedCase& c = GetParam();
    anim->SetFloat("Speed", c.speed);
    rt.Simulate(c.seconds);
    EXPECT_NEAR(ArmY(), c.armY, 1e-4);
    // The full lift is 2 units, so half the height equals the normalised time: 1.5 gives 0.75.
    EXPECT_NEAR(anim->NormalizedTime(0), c.armY / 2, 1e-4);
}

// Traced for tenTimes: 1 + 10 x 0.04 = 1.4. Without the limits the two clamped cases would end at
// 1 + 5 = 6 and 1 - 15 = -14.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorSpeed,
                         ::testing::Values(SpeedCase{"forward", 1, 0.5, 1.5f}, SpeedCase{"backward", -1, 0.5, 0.5f},
                                           SpeedCase{"halfSpeedBackward", -0.5f, 1.0, 0.5f},
                                           SpeedCase{"tenTimes", 10, 0.04, 1.4f}, SpeedCase{"stopped", 0, 1.0, 1.0f},
                                           SpeedCase{"clampedAtTop", 1, 5.0, 2.0f},
                                           SpeedCase{"clampedAtBottom", -3, 5.0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, LinearAndSmoothedKeysAndPlayFromNormalizedTime) {
    Build();
    anim->Play("Lift", 0, 0.25f);
    // A zero step applies the pose at the new place without adding playing time, so the readings
    // below are exact.
    anim->Advance(0);
    EXPECT_NEAR(ArmY(), 0.5f, 1e-5);              // linear: a quarter of the way
    // 0.1875 - 0.03125 = 0.15625 of 90 is about 14.06 degrees. Linear keys would give 22.5, so the
    // two interpolations cannot be mistaken for each other.
    EXPECT_NEAR(TipYaw(), 90 * 0.15625f, 0.01f);  // smoothed: 3u^2 - 2u^3 at u = 0.25
    anim->Play("Lift", 0, 3.0f);                  // clamped to the end
    anim->Advance(0);
    EXPECT_NEAR(ArmY(), 2.0f, 1e-5);
    EXPECT_NEAR(TipYaw(), 90.0f, 0.01f);
    EXPECT_EQ(anim->CurrentState(0), "Lift");
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingInEitherDirection) {
    Build();
    anim->SetFloat("Speed", 1);
    rt.Simulate(3.0);  // from 1 s up through nothing but the top end, then held there
    // The layer starts exactly on the time of Passed, and leaving an event's time does not fire
    // it. The seconds spent held at the top do not repeat Reached either.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Reached(2)"}));
    anim->SetFloat("Speed", -1);
    rt.Simulate(3.0);  // down past the middle, to the bottom, held there
    // Turning round at the top adds no second Reached(2): the clip leaves that time, it does not
    // arrive at it.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Reached(2)", "Passed(7)", "Reached(0)"}));
    rec->calls.clear();
    anim->SetFloat("Speed", 4);
    // The clip starts from 0, and 4 x 1 s is twice its length, so it is sure to reach the top and
    // be held there.
    rt.Simulate(1.0);  // one frame crosses both the middle and the top: in the order of travel
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Passed(7)", "Reached(2)"}));
    rec->calls.clear();
    anim->Play("Lift", 0, 0.5f);  // playing onto an event time is not a crossing
    // Speed 0 keeps the time on the event during the following frames, so standing on an event is
    // covered as well as jumping onto it.
    anim->SetFloat("Speed", 0);
    rt.Simulate(0.5);
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(AnimatorTest, TransitionsByConditionsKeepOrResetTime) {
    Build();
    rt.Simulate(0.2);
    // The Door layer names no default state and begins in Closed, the first one listed. Its speed
    // of -1 holds the clip at time 0, so the door stays shut.
    EXPECT_EQ(anim->CurrentState(1), "Closed");
    EXPECT_NEAR(DoorYaw(), 0, 0.01f);
    anim->SetBool("Open", true);
    rt.Simulate(0.5);
    EXPECT_EQ(anim->CurrentState(1), "Open");
    EXPECT_NEAR(anim->NormalizedTime(1), 0.5f, 0.021f);
    anim->SetBool("Open", false);  // closes from where it is
    rt.Simulate(0.2);
    EXPECT_EQ(anim->CurrentState(1), "Closed");
    // Both states play the same 1 s clip in opposite directions and keepTime carries the place
    // over: 0.5 - 0.2 = 0.3. A transition that reset the time would read 0 here.
    EXPECT_NEAR(anim->NormalizedTime(1), 0.3f, 0.021f);
    anim->SetBool("Open", true);
    // Opening goes on from about 0.3, so 1.5 s is ample to reach the end of the clip.
    rt.Simulate(1.5);
    EXPECT_NEAR(DoorYaw(), -80, 0.01f);
    anim->SetInteger("Position", 5);  // the int condition restarts the other state at its offset
    // Open is still true, so only the Position condition can lead out of the Open state. Closed
    // has a transition back on that same true value, so a longer run could leave it again before
    // the checks.
    rt.Simulate(0.02);
    EXPECT_EQ(anim->CurrentState(1), "Closed");
    // At a kept time the door would still be near -80; a yaw of 0 shows that the offset was used.
    EXPECT_NEAR(DoorYaw(), 0, 0.01f);
}

TEST_F(AnimatorTest, RunsAfterTheFrameStepsAndBeforeTheAfterFramesSteps) {
    std::string text = Machine();
    // The inserted text ends in a comma because it goes in front of an existing array element. Its
    // references are written as scene paths.
    text.insert(text.find(R"({"type": "Receiver"})"),
                R"({"type": "Driver", "fields": {"anim": "Machine", "arm": "Machine/Arm"}}, )");
    Build(text);
    auto* driver = machine->GetComponent<Driver>();
    driver->speed = 2;
    // Start height 1 plus 2 x 0.1 gives 1.2. An animator running ahead of OnFrame would still see
    // speed 0 and leave the arm at 1.
    rt.Frame(0.1);
    // The speed written in this frame's frame step moved the arm before the after-frames step.
    EXPECT_NEAR(driver->seenInAfterFrame, 1.2f, 1e-4);
    anim->SetEnabled(false);  // a disabled animator keeps its pose and time
    // The driver goes on writing speed 2 in these frames, so an animator that still ran would take
    // the arm to the top at 2.
    rt.Simulate(0.5);
    EXPECT_NEAR(ArmY(), 1.2f, 1e-4);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAtRunTimeAreLoggedOnceAndIgnored) {
    Build();
    anim->SetFloat("Nope", 3);
    // Another value for the same unknown name adds no second line, so a call repeated each frame
    // does not fill the log.
    anim->SetFloat("Nope", 4);
    anim->SetInteger("Speed", 2);  // a float, not an int
    anim->Play("Flying", 0, 0);
    EXPECT_EQ(Log::CapturedCount("no parameter 'Nope'"), 1);
    EXPECT_EQ(Log::CapturedCount("parameter 'Speed' is not of type int"), 1);
    EXPECT_EQ(Log::CapturedCount("no state 'Flying'"), 1);
    // The refused integer write leaves the float at its start value.
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(anim->GetInteger("Position"), 1);  // the start value from the file
    EXPECT_EQ(anim->CurrentState(0), "Lift");
}

// place and reason are searched for inside the error text, so a case may give just the part that
// matters, such as "conditions[0].mode".
struct BadCase {
    const char* name;
    std::string text;
    const char* place;
    const char* reason;
};

class AnimatorRefused : public AnimatorTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(AnimatorRefused, WithFilePlaceAndReason) {
    auto r = Load(GetParam().text);
    ASSERT_FALSE(r.ok());
    // A refused load hands back no roots, so no partly built scene can reach a runtime.
    EXPECT_TRUE(r.roots.empty());
    EXPECT_NE(r.error.find("test.json: "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().place), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
}

// Changes the first match only and works on its own copy. The text in from has to occur: otherwise
// find returns npos and replace throws std::out_of_range. For "length": 2 the first match is in
// the Lift clip, which is why those cases expect clips[0].
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
}

// Each text carries one mistake, and places count from 0 in file order. targetOutsideTheMachine
// spells a path to an object that exists but climbs above the animator's own object, which is
// refused. keysOutOfOrder repeats time 0, so equal times are refused as well as falling ones.
// speedParameterNotAFloat names a parameter that exists with the wrong type. wrongValueType
// expects another form of place, "(Animator).fields", because there the value itself has the wrong
// JSON type.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorRefused,
    ::testing::Values(
        BadCase{"clipTargetNotFound", Machine("", "", "Arm/Elbow"), "component Animator: clips[0].tracks[0].target",
                "clip target 'Arm/Elbow' not found below 'Machine'"},
        BadCase{"targetOutsideTheMachine", Machine("", "", "../Machine/Arm"),
                "component Animator: clips[0].tracks[0].target", "not found"},
        BadCase{"eventOperationUnknown", Machine("", "", "Arm", "Vanish"),
                "component Animator: clips[0].events[0].operation", "event operation 'Vanish' unknown"},
        BadCase{"eventOperationWithoutInteger", Machine("", "", "Arm", "NoArgument"),
                "component Animator: clips[0].events[0].operation", "unknown"},
        BadCase{"unknownSpeedParameter",
                Replace(Machine(), "\"speedParameter\": \"Speed\"", "\"speedParameter\": \"Sped\""),
                "layers[0].states[0].speedParameter", "unknown parameter 'Sped'"},
        BadCase{"speedParameterNotAFloat",
                Replace(Machine(), "\"speedParameter\": \"Speed\"", "\"speedParameter\": \"Open\""),
                "layers[0].states[0].speedParameter", "unknown parameter 'Open' (a float)"},
        BadCase{"unknownConditionParameter",
                Replace(Machine(), "{\"parameter\": \"Open\", \"mode\": \"true\"}",
                        "{\"parameter\": \"Opened\", \"mode\": \"true\"}"),
                "layers[1].states[0].transitions[0].conditions[0].parameter", "unknown parameter 'Opened'"},
        BadCase{"conditionModeOfAnotherType",
                Replace(Machine(), "{\"parameter\": \"Open\", \"mode\": \"true\"}",
                        "{\"parameter\": \"Open\", \"mode\": \"greater\"}"),
                "conditions[0].mode", "does not test the bool parameter 'Open'"},
        BadCase{"unknownTransitionTarget", Replace(Machine(), "{\"to\": \"Open\"", "{\"to\": \"Ajar\""),
                "layers[1].states[0].transitions[0].to", "unknown state 'Ajar'"},
        BadCase{"unknownClip", Replace(Machine(), "\"clip\": \"Lift\"", "\"clip\": \"Lyft\""),
                "component Animator: layers[0].states[0].clip", "unknown clip 'Lyft'"},
        BadCase{"unknownProperty", Replace(Machine(), "\"property\": \"position\"", "\"property\": \"colour\""),
                "clips[0].tracks[0].property", "unknown property 'colour'"},
        BadCase{"keysOutOfOrder",
                Replace(Machine(), "{\"time\": 2, \"value\": [0, 2, 0]}", "{\"time\": 0, \"value\": [0, 2, 0]}"),
                "clips[0].tracks[0].keys[1].time", "keys go up in time"},
        BadCase{"zeroLength", Replace(Machine(), "\"length\": 2", "\"length\": 0"),
                "component Animator: clips[0].length", "more than 0 seconds"},
        BadCase{"unknownParameterType", Replace(Machine(), "\"type\": \"float\"", "\"type\": \"double\""),
                "parameters[0].type", "unknown parameter type 'double'"},
        BadCase{"wrongValueType", Replace(Machine(), "\"length\": 2", "\"length\": \"long\""),
                "(Animator).fields.clips[0].length", "expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
