/*
 * Builds a small excavator in code: an object tree, an animator with hand-made clips, and the two
 * components wired to it. Joint clips carry an event at each end; when playback reaches one, the
 * event passes 0 or 2 to the ResetSpeed operation of the same name, which stores the position and
 * zeroes the joint's speed. ExcavatorScript drives the joints by writing the speed parameters that
 * scale each layer's state. Object names, clip targets, parameter names and event names are
 * matched as strings, so a change to one must be made in the others too.
 */
#include "tests/game/excavator/excavator_rig.h"

#include "platform/render/render.h"

namespace excavator_test {

using namespace eng;

namespace {

// Forward playback runs from `from` to `to` and ends with event value 2; backward playback ends at
// time 0 with value 0. The boom, for example, goes from pitch 30 to -30, so 2 means raised.
AnimClip JointClip(const std::string& name, const std::string& target, const std::string& event, float from, float to) {
    AnimClip c;
    c.name = name;
    c.length = kJointClip;
    AnimTrack tr;
    tr.target = target;
    tr.property = "rotation";
    tr.keys = {{0, Vec3(from, 0, 0)}, {kJointClip, Vec3(to, 0, 0)}};
    c.tracks = {tr};
    c.events = {{kJointClip, event, 2}, {0, event, 0}};
    return c;
}

// The state's speed comes from a float parameter, so writing 0 there freezes the pose. `start` is
// a fraction of the clip: 0.5 of the 8-second slew clip is second 4, where the yaw is 0.
AnimLayer OneState(const std::string& layer, const std::string& state, const std::string& clip,
                   const std::string& speed, float start = 0) {
    AnimLayer l;
    l.name = layer;
    l.startTime = start;
    AnimState s;
    s.name = state;
    s.clip = clip;
    s.speedParameter = speed;
    l.states = {s};
    return l;
}

}  // namespace

ExcavatorRig::ExcavatorRig() {
    rt.AddSystem(&input);
    rt.SetService<Input>(&input);
    root = &rt.CreateObject("Excavator");
    auto& treadL = rt.CreateObject("TreadsL", root);
    treadL.transform().SetLocalPosition({-1.2f, 0.4f, 0});
    treadL.AddComponent<MeshRenderer>().SetSharedMaterial(0, MakeMaterial(Colors::White));
    auto& treadR = rt.CreateObject("TreadsR", root);
    treadR.transform().SetLocalPosition({1.2f, 0.4f, 0});
    treadR.AddComponent<MeshRenderer>().SetSharedMaterial(0, MakeMaterial(Colors::White));
    rt.CreateObject("LeftPivot", root).transform().SetLocalPosition({-kGauge / 2, 0, 0});
    rt.CreateObject("RightPivot", root).transform().SetLocalPosition({kGauge / 2, 0, 0});
    for (const char* w : {"WheelFL", "WheelFR", "WheelBL", "WheelBR"}) rt.CreateObject(w, root);
    auto& upper = rt.CreateObject("Upper", root);
    auto& boom = rt.CreateObject("Boom", &upper);
    auto& stick = rt.CreateObject("Stick", &boom);
    rt.CreateObject("Bucket", &stick);
    rt.CreateObject("Door", root);

    auto a = std::make_unique<Animator>();
    for (const char* f : {"BigArmSpeed", "SmallArmSpeed", "ShovelSpeed", "RotateSpeed"})
        a->parameters.push_back({f, "float", 0});
    // The boom starts folded (its start state raises it); stick and bucket start at their upper ends.
    a->parameters.push_back({"BigArmPosition", "int", 0});
    // Must agree with the start of 1 given to the stick and bucket layers below, since the arm
    // keys judge the ends by this number and not by the pose.
    a->parameters.push_back({"SmallArmPosition", "int", 2});
    a->parameters.push_back({"ShovelPosition", "int", 2});
    a->parameters.push_back({"DoorOpen", "bool", 0});
    a->clips = {JointClip("Boom", "Upper/Boom", "BigArmPosition", 30, -30),
                JointClip("Stick", "Upper/Boom/Stick", "SmallArmPosition", 60, 0),
                JointClip("Bucket", "Upper/Boom/Stick/Bucket", "ShovelPosition", 90, 0)};
    AnimClip slew;
    slew.name = "Slew";
    slew.length = 8;
    AnimTrack st;
    st.target = "Upper";
    st.property = "rotation";
    // Yaw falls as time advances, 45 degrees per second at speed 1, so a positive RotateSpeed
    // slews left. The clip has no end events, so nothing in it stops the slewing.
    st.keys = {{0, {0, 180, 0}}, {2, {0, 90, 0}}, {4, {0, 0, 0}}, {6, {0, -90, 0}}, {8, {0, -180, 0}}};
    slew.tracks = {st};
    AnimClip door;
    door.name = "Door";
    door.length = 1;
    AnimTrack dt;
    dt.target = "Door";
    dt.property = "rotation";
    dt.keys = {{0, {0, 0, 0}}, {1, {0, -80, 0}}};
    door.tracks = {dt};
    a->clips.push_back(slew);
    a->clips.push_back(door);
    // The order fixes the layer indices the tests use: 0 is the boom and 1 the stick.
    a->layers = {OneState("Boom", "BigOpen", "Boom", "BigArmSpeed"),
                 OneState("Stick", "Stick", "Stick", "SmallArmSpeed", 1),
                 OneState("Bucket", "Bucket", "Bucket", "ShovelSpeed", 1),
                 OneState("Slew", "Slew", "Slew", "RotateSpeed", 0.5f)};
    AnimLayer doorLayer;
    doorLayer.name = "Door";
    AnimState closed, open;
    closed.name = "Closed";
    closed.clip = "Door";
    // Both door states play the same clip; this one runs it backwards, so closing retraces the
    // opening.
    closed.speed = -1;
    closed.transitions = {{"Open", {{"DoorOpen", "true", 0}}, -1, true, 0}};
    open.name = "Open";
    open.clip = "Door";
    open.transitions = {{"Closed", {{"DoorOpen", "false", 0}}, -1, true, 0}};
    doorLayer.states = {closed, open};
    a->layers.push_back(doorLayer);
    // `a` is empty after the move, so the pointer is taken from the reference that AddComponent
    // returns.
    anim = &static_cast<Animator&>(root->AddComponent(std::move(a)));

    reset = &root->AddComponent<ResetSpeed>();
    auto e = std::make_unique<ExcavatorScript>();
    e->anim = anim;
    e->TreadsL = treadL;
    e->TreadsR = treadR;
    e->leftTread = rt.Find("Excavator/LeftPivot");
    e->rightTread = rt.Find("Excavator/RightPivot");
    e->WheelFrontLeft = rt.Find("Excavator/WheelFL");
    e->WheelFrontRight = rt.Find("Excavator/WheelFR");
    e->WheelBackLeft = rt.Find("Excavator/WheelBL");
    e->WheelBackRight = rt.Find("Excavator/WheelBR");
    ex = &static_cast<ExcavatorScript&>(root->AddComponent(std::move(e)));
    reset->excav = ex;
}

// Unloads the objects while `input` still exists. Members are destroyed in reverse order, so
// `input` would otherwise go before the runtime that holds a pointer to it.
ExcavatorRig::~ExcavatorRig() {
    rt.UnloadAll();
}

}  // namespace excavator_test
