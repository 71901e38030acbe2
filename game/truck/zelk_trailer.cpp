/*
 * Runs a trailer that can be joined to the truck. OnFrame keeps the wheels rolling and turns the
 * coupling key into Couple or Uncouple, while OnAfterFrame updates what is seen: wheels, lamps and
 * support leg. Two flags link the parts: connected_Bool says whether the next key press couples,
 * and supoort_Bool says where the leg should go. The joint component on the trailer's own object
 * is the record of being attached, and the truck's controller supplies the lamp states.
 */
#include "game/truck/zelk_trailer.h"

#include <cmath>

#include "game/shared/machine_switcher.h"
#include "game/truck/zelk_truck_controller.h"
#include "game/shared/wheel_pose.h"
#include "platform/input/input.h"

namespace truck {

namespace {
constexpr float kRollingTorque = 0.02f;      // N·m on every trailer wheel, keeps them rolling
constexpr double kRecoupleDelay = 0.7;       // seconds after uncoupling before the next coupling
constexpr float kCouplingYawLimit = 100.0f;  // degrees the trailer may turn against the truck
}  // namespace

void ZelkTrailer::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, mScript);
    ENG_FIELD(f, wColL1);
    ENG_FIELD(f, wColL2);
    ENG_FIELD(f, wColL3);
    ENG_FIELD(f, wColR1);
    ENG_FIELD(f, wColR2);
    ENG_FIELD(f, wColR3);
    ENG_FIELD(f, wTransformL1);
    ENG_FIELD(f, wTransformL2);
    ENG_FIELD(f, wTransformL3);
    ENG_FIELD(f, wTransformR1);
    ENG_FIELD(f, wTransformR2);
    ENG_FIELD(f, wTransformR3);
    ENG_FIELD(f, rigTrailer);
    ENG_FIELD(f, centerOfMass);
    ENG_FIELD(f, motorTrailer, "N·m");
    ENG_FIELD(f, reversL);
    ENG_FIELD(f, reversR);
    ENG_FIELD(f, braceL);
    ENG_FIELD(f, braceR);
    ENG_FIELD(f, trunSignalL);
    ENG_FIELD(f, trunSignalR);
    ENG_FIELD(f, supoortTransform);
    ENG_FIELD(f, supoortFor);
    ENG_FIELD(f, supoortBack);
    ENG_FIELD(f, m_For);
    ENG_FIELD(f, m_Back);
    ENG_FIELD(f, speedSupoort, "1/s");
    ENG_FIELD(f, supoort_Bool);
    ENG_FIELD(f, connected);
    ENG_FIELD(f, connected_Bool);
    ENG_FIELD(f, truck);
    ENG_FIELD(f, soundTrailer);
    ENG_FIELD(f, pointDet2Trailer);
    ENG_FIELD(f, pointDet4Trailer);
    ENG_FIELD(f, pointDet2Wheel);
    ENG_FIELD(f, pointDet4Wheel);
    ENG_FIELD(f, det2);
    ENG_FIELD(f, det4);
    ENG_FIELD(f, connectedImWhite);
}

void ZelkTrailer::OnStart() {
    auto* body = gameObject().GetComponent<eng::Rigidbody>();
    if (!body) throw eng::MissingReference("Rigidbody", "Rigidbody");
    // The marker's local position is multiplied by the object's scale, component by component: a
    // marker at height 0.5 under a scale of 2 gives 1.0.
    body->SetCenterOfMass(centerOfMass->localPosition() * transform().localScale());
    // Both leg targets keep the leg's own x and z, so it moves in height only. They are fixed
    // here, so later changes to supoortFor or supoortBack have no effect.
    eng::Vec3 leg = supoortTransform->localPosition();
    m_For = {leg.x, supoortFor, leg.z};
    m_Back = {leg.x, supoortBack, leg.z};
}

void ZelkTrailer::OnFrame() {
    Motor();
    // The key counts only while the truck is the active machine; the rolling torque above is
    // applied in either mode.
    if (!Get<eng::Input>().GetKeyDown(connected) || !TruckMode()) return;
    if (connected_Bool)
        Couple();
    else
        Uncouple();
}

void ZelkTrailer::OnAfterFrame() {
    // Speed in whole km/h: at 0.27 m/s it is cut to 0 and the visible wheels stay as they are, at
    // 0.28 m/s it is 1 and they follow.
    if (int(std::trunc(eng::Length(rigTrailer->velocity()) * 3.6f)) != 0) UpdateWheelPoses();
    FollowTruckLamps();
    MoveSupportLeg();
    KinematicWhileAway();
}

void ZelkTrailer::Motor() {
    for (auto* w : {wColL1.Get(), wColL2.Get(), wColL3.Get(), wColR1.Get(), wColR2.Get(), wColR3.Get()})
        w->motorTorque = kRollingTorque;
}

// Joins the trailer to the truck's body where the two stand now. The body is checked before the
// joint is added, so a missing one leaves no joint behind.
void ZelkTrailer::Couple() {
    soundTrailer->Play();
    auto* truckBody = truck->GetComponent<eng::Rigidbody>();
    if (!truckBody) throw eng::MissingReference("truck", "Rigidbody");
    auto& joint = gameObject().AddComponent<eng::ConfigurableJoint>();
    // Locked linear axes hold the trailer to the truck at the joint; the limited angular ones let
    // it turn, up to the yaw limit set below.
    joint.xMotion = joint.yMotion = joint.zMotion = eng::ConfigurableJointMotion::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = eng::ConfigurableJointMotion::Limited;
    joint.connectedBody = truckBody;
    joint.angularYLimit = {kCouplingYawLimit, 0, 0};
    TruckController().connectedImGreen->SetEnabled(false);
    connectedImWhite->SetEnabled(true);
    supoort_Bool = true;
    // Must come before connected_Bool is cleared, because DET picks its target points by that
    // flag.
    DET();
    connected_Bool = false;
}

// connected_Bool is still false here, so DET moves the detail objects to the wheel points. The
// flag turns true again only at the end of the sequence.
void ZelkTrailer::Uncouple() {
    DET();
    if (auto* joint = Joint()) joint->Destroy();
    TruckController().connectedImGreen->SetEnabled(true);
    StartSequence("DisconectedTruck", DisconectedTruck());
    connectedImWhite->SetEnabled(false);
}

// The leg flag changes before the wait, so the leg moves during the delay. Until connected_Bool is
// set, OnFrame treats a key press as another uncoupling, which keeps the trailer from being joined
// again within 0.7 s.
eng::Sequence ZelkTrailer::DisconectedTruck() {
    supoort_Bool = false;
    co_await eng::WaitSeconds(kRecoupleDelay);
    connected_Bool = true;
    soundTrailer->Play();
}

// Called before the flag changes: true means a coupling is under way and selects the trailer
// points, false selects the wheel points.
void ZelkTrailer::DET() {
    eng::Transform& to2 = connected_Bool ? *pointDet2Trailer : *pointDet2Wheel;
    eng::Transform& to4 = connected_Bool ? *pointDet4Trailer : *pointDet4Wheel;
    det2->transform().SetPositionAndRotation(to2.position(), to2.rotation());
    det4->transform().SetPositionAndRotation(to4.position(), to4.rotation());
}

void ZelkTrailer::UpdateWheelPoses() {
    UpdateWheel(*wColL1, *wTransformL1);
    UpdateWheel(*wColL2, *wTransformL2);
    UpdateWheel(*wColL3, *wTransformL3);
    UpdateWheel(*wColR1, *wTransformR1);
    UpdateWheel(*wColR2, *wTransformR2);
    UpdateWheel(*wColR3, *wTransformR3);
}

void ZelkTrailer::UpdateWheel(eng::WheelCollider& col, eng::Transform& visible) {
    shared::PutOnWheel(col, visible);
}

void ZelkTrailer::FollowTruckLamps() {
    ZelkTruckController& t = TruckController();
    // Checked first because the list may be empty, and its first lamp stands for all the truck's
    // turn signals. One lamp of each brake and reversing pair is enough, as the truck switches
    // both together.
    if (t.trunSignal.empty()) throw eng::MissingReference("trunSignal[0]", "Light");
    bool signal = t.trunSignal[0]->enabled();
    bool brake = t.braceBL->enabled();
    bool revers = t.reversBR->enabled();
    trunSignalL->SetEnabled(signal);
    trunSignalR->SetEnabled(signal);
    braceL->SetEnabled(brake);
    braceR->SetEnabled(brake);
    reversL->SetEnabled(revers);
    reversR->SetEnabled(revers);
}

void ZelkTrailer::MoveSupportLeg() {
    eng::Vec3 target = supoort_Bool ? m_Back : m_For;
    // Speed times frame time keeps the travel independent of the frame rate: 0.5 units per second
    // over 0.02 s is 0.01.
    float step = speedSupoort * time().deltaTime;
    supoortTransform->SetLocalPosition(eng::MoveToward(supoortTransform->localPosition(), target, step));
}

void ZelkTrailer::KinematicWhileAway() {
    // Without a joint the body keeps its present kinematic state, so only an attached trailer is
    // frozen when the player leaves the truck and released on return.
    if (!Joint()) return;
    rigTrailer->isKinematic = !TruckMode();
}

// Looked up on each call instead of cached, so no pointer to a destroyed joint is kept.
eng::ConfigurableJoint* ZelkTrailer::Joint() const { return gameObject().GetComponent<eng::ConfigurableJoint>(); }

bool ZelkTrailer::TruckMode() const { return mScript->canvasTruck->enabled(); }

ZelkTruckController& ZelkTrailer::TruckController() const {
    auto* t = truck->GetComponent<ZelkTruckController>();
    if (!t) throw eng::MissingReference("truck", "ZelkTruckController");
    return *t;
}

}  // namespace truck
