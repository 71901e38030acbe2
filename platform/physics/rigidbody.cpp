/*
 * Puts a game-facing body component in front of a Bullet body that the physics world builds later.
 * Registration gives the component a world and a record; calls that push, wake or set velocity go
 * through BodyOf, which has the world build a pending body first, while plain reads fall back to
 * stored values instead. Vectors are checked for finite values before they reach Bullet, and
 * changes to motion also wake the body. Kinematic bodies ignore forces and are moved through
 * targets left in the record.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

namespace detail {
PhysicsWorld* FindWorld(Component& c);

// True while the component's object, or one above it, is on its way out.
bool Going(const Component& c) {
    if (c.IsRemoving()) return true;
    // Parents are checked too, because an object goes down with its ancestors while its own flag
    // may still be unset.
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (o->IsDestroying()) return true;
    return false;
}

namespace {
bool RefuseNonFinite(const Rigidbody& rb, const char* what, Vec3 v) {
    // A single NaN or infinity given to Bullet would spread through the body's velocity and pose
    // to whatever it touches.
    if (IsFinite(v)) return false;
    Log::Warn("physics", std::string(what) + " on '" + rb.gameObject().Path() + "' refused: not a finite value");
    return true;
}
}  // namespace
}  // namespace detail

using detail::FromBt;
using detail::ToBt;

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(*this, true);
}

void Rigidbody::Bind(FieldVisitor& f) {
    // Edit() hands out a writable reference and counts an edit even if the visitor only reads, so
    // one visit advances the shared counter by ten.
    f.Field("mass", mass.Edit(), "kg");
    f.Field("drag", drag.Edit(), "1/s");
    f.Field("angularDrag", angularDrag.Edit(), "1/s");
    f.Field("centerOfMass", centerOfMass.Edit());
    f.Field("automaticCenterOfMass", automaticCenterOfMass.Edit());
    f.Field("useGravity", useGravity.Edit());
    f.Field("isKinematic", isKinematic.Edit());
    f.Field("constraints", constraints.Edit());
    f.Field("solverIterations", solverIterations.Edit());
    f.Field("maxAngularVelocity", maxAngularVelocity.Edit(), "rad/s");
}

void Rigidbody::OnEnabled() {
    if (PhysicsWorld* w = detail::FindWorld(*this)) w->Register(*this);
}

void Rigidbody::OnDisabled() {
    // The flag tells the world whether the body is merely switched off or going for good;
    // OnDestroyed and the destructor pass true outright.
    if (world_) world_->Unregister(*this, detail::Going(*this));
}

void Rigidbody::OnDestroyed() {
    if (world_) world_->Unregister(*this, true);
}

void Rigidbody::DetachFromWorld() {
    world_ = nullptr;
    rec_ = nullptr;
}

namespace {
// The Bullet body, built now if it is still pending.
btRigidBody* BodyOf(PhysicsWorld* world, detail::BodyRec* rec) {
    if (!world || !rec) return nullptr;
    // Forces and velocities must land on a body with its current shape, so pending work is done
    // now. The result can still be null, and callers test for it.
    if (!rec->body || rec->shapeDirty) world->SyncNow();
    return rec->body.get();
}
}  // namespace

Vec3 Rigidbody::velocity() const {
    // Reading does not trigger a build; before one exists, the last velocity asked for is
    // returned.
    if (rec_ && rec_->body) return FromBt(rec_->body->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (detail::RefuseNonFinite(*this, "velocity", v)) return;
    // Stored before the body is looked up, so a value set while there is no body is not lost.
    pendingVelocity_ = v;
    if (btRigidBody* b = BodyOf(world_, rec_); b && !isKinematic) {
        // Bullet's setter does not apply the linear factor, so it is multiplied in here: (3, 0, 2)
        // with factor (1, 1, 0) becomes (3, 0, 0).
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Bullet does not integrate a sleeping body, so the new velocity would have no effect
        // without waking it.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (rec_ && rec_->body) return FromBt(rec_->body->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (detail::RefuseNonFinite(*this, "angular velocity", w)) return;
    pendingAngularVelocity_ = w;
    if (btRigidBody* b = BodyOf(world_, rec_); b && !isKinematic) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    centerOfMass = local;
    // Left on, automatic placement would override the given point with one computed from the
    // colliders.
    automaticCenterOfMass = false;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (rec_ && rec_->body) return FromBt(rec_->body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
    if (!rec_ || !rec_->body) return pendingVelocity_;
    const btRigidBody& b = *rec_->body;
    // Bullet expects the offset from the centre of mass in world axes, and returns the linear
    // velocity plus the angular velocity crossed with that offset.
    return FromBt(b.getVelocityInLocalPoint(ToBt(p) - b.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (detail::RefuseNonFinite(*this, "force", f)) return;
    btRigidBody* b = BodyOf(world_, rec_);
    if (!b || isKinematic) return;
    btVector3 v = ToBt(f);
    // Bullet divides by mass, so multiplying first cancels it out: 3 m/s² on a 2 kg body is
    // applied as 6 N.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) v *= mass;
    // Forces add up until the step integrates them; impulses change the velocity immediately.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyCentralForce(v);
    else
        b->applyCentralImpulse(v);
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (detail::RefuseNonFinite(*this, "torque", t)) return;
    btRigidBody* b = BodyOf(world_, rec_);
    if (!b || isKinematic) return;
    btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(v);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(v);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse world inertia gives the inertia itself, so the torque applied
            // yields exactly the angular acceleration asked for, whatever the body's shape.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * v);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity with no inertia involved. The angular factor is
            // applied by hand because this setter, unlike the torque calls, leaves it out.
            b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (detail::RefuseNonFinite(*this, "force", f) || detail::RefuseNonFinite(*this, "force position", p)) return;
    btRigidBody* b = BodyOf(world_, rec_);
    if (!b || isKinematic) return;
    btVector3 v = ToBt(f);
    // The lever arm runs from the centre of mass: 10 N along y at offset (1, 0, 0) gives a torque
    // of 10 N·m about z.
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    // Only mass is cancelled here; how far the push turns the body still depends on its inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) v *= mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(v, rel);
    else
        b->applyImpulse(v, rel);
    b->activate(true);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (detail::RefuseNonFinite(*this, "MovePosition", p)) return;
    // A body that is dynamic or not registered jumps at once. A registered kinematic one keeps a
    // target for the step, and a later call before then replaces it.
    if (!rec_ || !isKinematic) {
        transform().SetPosition(p);
        return;
    }
    rec_->hasTargetPos = true;
    rec_->targetPos = p;
}

void Rigidbody::MoveRotation(Quat q) {
    if (!rec_ || !isKinematic) {
        transform().SetRotation(q);
        return;
    }
    rec_->hasTargetRot = true;
    rec_->targetRot = glm::normalize(q);
}

Vec3 Rigidbody::position() const { return transform().position(); }

Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(world_, rec_)) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(world_, rec_);
    if (!b || !rec_->wheels.empty() || isKinematic) return;  // wheeled bodies stay awake to answer input
    // Cleared so that the body does not resume its old motion when something wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

// A body that has not been built yet counts as awake.
bool Rigidbody::IsSleeping() const { return rec_ && rec_->body && !rec_->body->isActive(); }

}  // namespace eng
