/*
 * Ties a wheel component to its physics world and answers queries from the state that world writes
 * into it. Enabling looks up a world and registers the wheel; disabling and destruction unregister
 * it, unless world_ is null. No rays or forces are worked out here.
 */
#include "platform/physics/wheel.h"

#include "platform/physics/world.h"

namespace eng {

namespace detail {
PhysicsWorld* FindWorld(Component& c);
Rigidbody* RegisteredBodyAbove(const GameObject& obj);
}  // namespace detail

void JointSpring::Bind(FieldVisitor& f) {
    ENG_FIELD(f, spring, "N/m");
    ENG_FIELD(f, damper, "N·s/m");
    ENG_FIELD(f, targetPosition);
}

void WheelFrictionCurve::Bind(FieldVisitor& f) {
    ENG_FIELD(f, stiffness);
    ENG_FIELD(f, extremumSlip);
}

WheelCollider::~WheelCollider() {
    // The world's wheel records point straight at this component, so it has to leave before its
    // memory goes.
    if (world_) world_->Unregister(*this);
}

void WheelCollider::Bind(FieldVisitor& f) {
    ENG_FIELD(f, radius, "m");
    ENG_FIELD(f, suspensionDistance, "m");
    ENG_FIELD(f, suspensionSpring);
    ENG_FIELD(f, center);
    ENG_FIELD(f, mass, "kg");
    ENG_FIELD(f, forwardFriction);
    ENG_FIELD(f, sidewaysFriction);
    ENG_FIELD(f, motorTorque, "N·m");
    ENG_FIELD(f, brakeTorque, "N·m");
    ENG_FIELD(f, steerAngle, "deg");
    ENG_FIELD(f, forceAppPointDistance, "m");
}

void WheelCollider::OnEnabled() {
    if (PhysicsWorld* w = detail::FindWorld(*this)) w->Register(*this);
}

void WheelCollider::OnDisabled() {
    if (world_) world_->Unregister(*this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!state_.grounded) return false;
    hit = state_.hit;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    if (state_.posed) {
        position = state_.worldCenter;
        rotation = state_.worldRotation;
        return;
    }
    const Transform& t = transform();
    // Before the first physics step the wheel is shown hanging at full extension: a travel of 0.3
    // puts it 0.3 below center, steered but without spin.
    position = t.TransformPoint(center) - t.up() * suspensionDistance;
    rotation = t.rotation() * AngleAxis(steerAngle, Dir::Up);
}

Rigidbody* WheelCollider::attachedRigidbody() const { return detail::RegisteredBodyAbove(gameObject()); }

}  // namespace eng
