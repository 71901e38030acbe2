/*
 * Exposes joint and constant-force settings to field visitors and connects joints to their physics
 * world. Enabling a joint registers it with the world found for it; disabling or destroying it
 * unregisters it through `world_`, which DetachFromWorld clears along with `rec_`. HingeJoint
 * reads its angle from the built constraint but derives its speed from the two bodies.
 * ConstantForce takes no part in registration and pushes the body on its object at each physics
 * step.
 */
#include "platform/physics/joints.h"

#include "platform/physics/world_impl.h"

namespace eng {

namespace detail {
PhysicsWorld* FindWorld(Component& c);
}

void JointMotor::Bind(FieldVisitor& f) {
    ENG_FIELD(f, targetVelocity, "deg/s");
    ENG_FIELD(f, force, "N·m");
    ENG_FIELD(f, freeSpin);
}

void JointLimits::Bind(FieldVisitor& f) {
    ENG_FIELD(f, min, "deg");
    ENG_FIELD(f, max, "deg");
}

void SoftJointLimit::Bind(FieldVisitor& f) {
    ENG_FIELD(f, limit);
    ENG_FIELD(f, bounciness);
    ENG_FIELD(f, contactDistance);
}

Joint::~Joint() {
    // A null `world_` means the world holds no record of this joint, so one that was already
    // detached is not unregistered twice.
    if (world_) world_->Unregister(*this);
}

void Joint::Bind(FieldVisitor& f) {
    ENG_FIELD(f, connectedBody);
    ENG_FIELD(f, anchor);
    ENG_FIELD(f, axis);
    ENG_FIELD(f, connectedAnchor);
    ENG_FIELD(f, autoConfigureConnectedAnchor);
    ENG_FIELD(f, enableCollision);
}

void Joint::OnEnabled() {
    if (PhysicsWorld* w = detail::FindWorld(*this)) w->Register(*this);
}

void Joint::OnDisabled() {
    if (world_) world_->Unregister(*this);
}

void Joint::DetachFromWorld() {
    world_ = nullptr;
    rec_ = nullptr;
}

void HingeJoint::Bind(FieldVisitor& f) {
    // Base fields are visited first; without this call the body, anchors and axis would not reach
    // the visitor.
    Joint::Bind(f);
    ENG_FIELD(f, motor);
    ENG_FIELD(f, useMotor);
    ENG_FIELD(f, limits);
    ENG_FIELD(f, useLimits);
}

float HingeJoint::angle() const {
    // Reads 0 until the world has built the constraint.
    if (!rec() || !rec()->constraint) return 0;
    // The cast is unchecked: the record of a hinge joint must hold a Bullet hinge. Bullet answers
    // in radians, so 1.5708 comes out as about 90.
    auto* h = static_cast<btHingeConstraint*>(rec()->constraint.get());
    return float(h->getHingeAngle()) * kRad2Deg;
}

float HingeJoint::velocity() const {
    Rigidbody* own = gameObject().GetComponent<Rigidbody>();
    if (!own) return 0;
    // The axis is normalised because its length would otherwise scale the speed.
    Vec3 axisWorld = Normalize(transform().rotation() * axis);
    Vec3 w = own->angularVelocity();
    // Speed is relative: 3 rad/s here against 1 rad/s on the connected body, both about the axis,
    // gives 2 rad/s, about 114.6 degrees per second. With no connected body, the other side counts
    // as still.
    if (Rigidbody* other = connectedBody.TryGet()) w -= other->angularVelocity();
    return Dot(w, axisWorld) * kRad2Deg;
}

void ConfigurableJoint::Bind(FieldVisitor& f) {
    Joint::Bind(f);
    ENG_FIELD(f, secondaryAxis);
    ENG_FIELD(f, xMotion);
    ENG_FIELD(f, yMotion);
    ENG_FIELD(f, zMotion);
    ENG_FIELD(f, angularXMotion);
    ENG_FIELD(f, angularYMotion);
    ENG_FIELD(f, angularZMotion);
    ENG_FIELD(f, linearLimit);
    ENG_FIELD(f, lowAngularXLimit);
    ENG_FIELD(f, highAngularXLimit);
    ENG_FIELD(f, angularYLimit);
    ENG_FIELD(f, angularZLimit);
}

void ConstantForce::Bind(FieldVisitor& f) {
    ENG_FIELD(f, force, "N");
    ENG_FIELD(f, relativeForce, "N");
    ENG_FIELD(f, torque, "N·m");
    ENG_FIELD(f, relativeTorque, "N·m");
}

void ConstantForce::OnPhysicsStep() {
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    if (!rb) return;
    // Zero vectors are skipped because AddForce and AddTorque wake the body, so an idle component
    // would keep it from ever sleeping.
    if (force != Vec3(0.0f)) rb->AddForce(force);
    if (relativeForce != Vec3(0.0f)) rb->AddRelativeForce(relativeForce);
    if (torque != Vec3(0.0f)) rb->AddTorque(torque);
    if (relativeTorque != Vec3(0.0f)) rb->AddRelativeTorque(relativeTorque);
}

}  // namespace eng
