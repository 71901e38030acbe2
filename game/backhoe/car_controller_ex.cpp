/*
 * Turns the two input axes into wheel torques and steering on each physics step, then moves the
 * visible wheels to match the physics wheels. OnStart pairs colliders with visible wheels in
 * `wheels`, which PlaceWheels walks, while steering and torque go straight to the collider lists.
 * The step leaves the throttle in starSCar, from which OnFrame eases the engine pitch. HandBrake
 * has to run after Drive, because both write the back wheels' torques and the hand brake must win.
 */
#include "game/backhoe/car_controller_ex.h"

#include "game/backhoe/drive_rules.h"
#include "platform/input/input.h"

namespace backhoe {
void WheelData::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, wheelTransform);
    ENG_FIELD(f, col);
    ENG_FIELD(f, wheelStartPos);
    ENG_FIELD(f, rotation, "deg");
}

void CarControllerEX::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, rg);
    ENG_FIELD(f, WColForward);
    ENG_FIELD(f, WColBack);
    ENG_FIELD(f, wheelsF);
    ENG_FIELD(f, wheelsB);
    ENG_FIELD(f, wheelOffset, "m");
    ENG_FIELD(f, wheelRadius, "m");
    ENG_FIELD(f, maxSteer, "deg");
    ENG_FIELD(f, maxAccel, "N·m");
    ENG_FIELD(f, maxBrake, "N·m");
    ENG_FIELD(f, braking_on_the_go, "N·m");
    ENG_FIELD(f, COM);
    ENG_FIELD(f, startPitch);
    ENG_FIELD(f, minPitch);
    ENG_FIELD(f, maxPitch);
    ENG_FIELD(f, audioSourceCar);
    ENG_FIELD(f, handBrakeKey);
}

void CarControllerEX::OnStart() {
    if (auto* sound = audioSourceCar.TryGet()) {
        sound->pitch = startPitch;
        sound->Play();
    }
    if (auto* com = COM.TryGet()) rg->SetCenterOfMass(com->localPosition());
    wheels.clear();
    auto add = [this](std::vector<eng::Ref<eng::WheelCollider>>& cols, std::vector<eng::Ref<eng::Transform>>& vis) {
        // Pairs by index and stops at the shorter list, so a collider without a partner still
        // steers or drives but has no visible wheel to place.
        for (size_t i = 0; i < cols.size() && i < vis.size(); ++i) {
            WheelData w;
            w.wheelTransform = vis[i];
            w.col = cols[i];
            if (auto* t = vis[i].TryGet()) {
                w.wheelStartPos = t->localPosition();
                // Kept because PlaceWheel rebuilds the whole rotation from this start on each step
                // instead of adding to the current one.
                w.wheelStartRot = t->localRotation();
            }
            wheels.push_back(w);
        }
    };
    add(WColForward, wheelsF);
    add(WColBack, wheelsB);
}

void CarControllerEX::OnPhysicsStep() {
    const auto& in = Get<eng::Input>();
    const float v = in.GetAxis("Vertical");
    const float h = in.GetAxis("Horizontal");
    Steer(h);
    Drive(v);
    HandBrake(v);
    starSCar = v;
    PlaceWheels();
}

void CarControllerEX::Steer(float h) {
    for (auto& w : WColForward) w->steerAngle = maxSteer * h;
}

void CarControllerEX::Drive(float v) {
    const backhoe::WheelTorques t = backhoe::BackWheelTorques(v, maxAccel, braking_on_the_go);
    for (auto& w : WColBack) {
        w->brakeTorque = t.brake;
        w->motorTorque = t.motor;
    }
}

void CarControllerEX::HandBrake(float v) {
    const bool held = Get<eng::Input>().GetKey(handBrakeKey);
    if (held) {
        // Replaces only the brake torque; the motor torque stays as Drive set it a moment earlier.
        for (auto& w : WColBack) w->brakeTorque = maxBrake;
    } else if (handBrake_) {
        // Runs on the one step after the key is let go; from the next step on, Drive's torques
        // stand unchanged.
        for (auto& w : WColBack) {
            w->brakeTorque = 0;
            w->motorTorque = maxAccel * v;
        }
    }
    handBrake_ = held;
}

void CarControllerEX::PlaceWheels() {
    for (auto& w : wheels) PlaceWheel(w);
}

void CarControllerEX::PlaceWheel(WheelData& w) {
    eng::WheelCollider& col = *w.col;
    eng::Transform& t = *w.wheelTransform;
    const float dt = time().fixedDeltaTime;
    w.rotation = backhoe::NextSpin(w.rotation, col.rpm(), dt);
    eng::WheelHit hit;
    // On the ground the wheel gets a world position from the contact; in the air it hangs
    // wheelOffset below its local start position.
    if (col.GetGroundHit(hit))
        t.SetPosition(backhoe::ContactPosition(hit.point, rg->transform().up(), wheelRadius));
    else
        t.SetLocalPosition(w.wheelStartPos - eng::Vec3{0, wheelOffset, 0});
    t.SetLocalRotation(backhoe::WheelRotation(w.wheelStartRot, col.steerAngle, w.rotation));
}

void CarControllerEX::OnFrame() {
    if (auto* sound = audioSourceCar.TryGet())
        sound->pitch = backhoe::EnginePitch(sound->pitch, starSCar, minPitch, maxPitch, time().deltaTime);
}

}  // namespace backhoe
