// Rigid bodies on Bullet: compound shapes from their colliders, centre of mass, mass
// and inertia, damping, gravity, kinematic switch and constraints.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

namespace {

// Bullet damping d per second such that velocity shrinks by 1 / (1 + drag·dt) each step.
btScalar Damping(float drag, float dt) {
    // Bullet multiplies velocity by (1 - d)^dt each step, so d solves (1 - d)^dt = 1 / (1 +
    // drag·dt). With drag 1 and dt 0.02 a step keeps 0.9804, and 0.9804^50 is about 0.372, so d is
    // about 0.628. Zero, negative and NaN drag give no damping.
    if (!(drag > 0)) return 0;
    double perStep = 1.0 / (1.0 + double(drag) * dt);
    return btScalar(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

// Inertia of the compound; a body with no shape turns like a half-metre ball.
btVector3 Inertia(btCompoundShape& compound, bool empty, float mass) {
    // A solid ball of radius 0.5 has 2/5 · m · 0.25 = 0.1 · m about each axis.
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (!empty) compound.calculateLocalInertia(mass, inertia);
    return inertia;
}

}  // namespace

// Averages the collider centres weighted by volume, in the body object's unscaled local space:
// volume 1 at x = 0 and volume 3 at x = 4 give x = 3. It reads each part's built shape and scale,
// so those must be current. Without parts the centre is the object's origin.
Vec3 PhysicsWorld::Impl::AutomaticCenter(const BodyRec& b) const {
    Vec3 sum{0.0f};
    float total = 0;
    for (ColliderRec* p : b.parts) {
        RelPose rel = PoseRelativeTo(p->collider->gameObject(), &b.rb->gameObject());
        Vec3 c = rel.position + rel.rotation * (rel.scale * (p->collider->center + p->builtShape.offset));
        // The floor lets a shape without volume still count and keeps the total above zero.
        float v = std::max(1e-6f, ColliderVolume(p->builtShape, p->builtScale));
        sum += c * v;
        total += v;
    }
    return total > 0 ? sum / total : Vec3(0.0f);
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    // The centre stays automatic only while it equals the value applied last; any other value was
    // set by code and turns automatic off.
    if (rb.automaticCenterOfMass && rb.centerOfMass == b.appliedCom) {
        rb.centerOfMass = AutomaticCenter(b);
    } else {
        rb.automaticCenterOfMass = false;
    }
    b.com = b.appliedCom = rb.centerOfMass;
    Vec3 bodyScale = rb.transform().lossyScale();
    // Bullet puts a body's origin at its centre of mass. This is the scaled, unrotated offset from
    // the object's origin to it.
    b.comFrame = bodyScale * b.com;

    auto compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    b.onBodyOnly = true;
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderRec& p = *b.parts[i];
        p.partPose = PoseRelativeTo(p.collider->gameObject(), &rb.gameObject());
        p.onBody = &p.collider->gameObject() == &rb.gameObject();
        b.onBodyOnly = b.onBodyOnly && p.onBody;
        // Must equal the position in `parts`: contact points name a child by index, and ColliderOf
        // uses that to find the collider.
        p.childIndex = int(i);
        Vec3 local =
            p.partPose.position + p.partPose.rotation * (p.partPose.scale * (p.collider->center + p.builtShape.offset));
        // Children are placed relative to the centre of mass. With scale 2, centre y = 1 and a
        // collider at y = 1.5, the child sits at 3 - 2 = 1.
        btTransform child = ToBt(bodyScale * local - b.comFrame, p.partPose.rotation);
        shapes.push_back(MakeColliderShape(p.builtShape, p.builtScale));
        compound->addChildShape(child, shapes.back().get());
    }
    float mass = rb.mass > 0 && std::isfinite(rb.mass.get()) ? rb.mass.get() : 1.0f;
    btVector3 inertia = Inertia(*compound, b.parts.empty(), mass);

    // Taken out while the shape and pose change; adding it again at the end makes Bullet compute
    // its box and pairs afresh.
    if (b.inWorld) RemoveBody(b);
    if (!b.body) {
        CreateBody(b, inertia);
        b.body->setCollisionShape(compound.get());
    } else {
        b.body->setCollisionShape(compound.get());
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    // The old compound and its children are freed only now that the body uses the new one. The
    // compound does not own its children, so `partShapes` has to live as long as it does.
    b.compound = std::move(compound);
    b.partShapes = std::move(shapes);
    btTransform pose = BodyPoseFromObject(b, rb.transform().position(), rb.transform().rotation());
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // both get the pose, or the rebuild would read as motion.
    b.body->setInterpolationWorldTransform(pose);
    b.lastGood = pose;
    b.shapeDirty = false;
    b.mass = -1;  // every setting is applied afresh
    b.constraints = -1;
    AddBody(b);
}

void PhysicsWorld::Impl::CreateBody(BodyRec& b, btVector3 inertia) {
    Rigidbody& rb = *b.rb;
    // The floor keeps a zero mass from making a static body. There is no motion state and no shape
    // yet: RebuildBody sets the pose and the shape itself.
    btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb.mass.get(), 1e-3f), nullptr, nullptr, inertia);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    b.body->setSleepingThresholds(settings.sleepLinearSpeed, settings.sleepAngularSpeed);
}

void PhysicsWorld::Impl::AddBody(BodyRec& b) {
    b.layer = b.rb->gameObject().layer();
    world->addRigidBody(b.body.get());
    b.inWorld = true;
    if (!b.wheels.empty() || b.rb->isKinematic) b.body->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RemoveBody(BodyRec& b) {
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
    // Bullet drops the body's manifolds on removal, so the next event pass has to compare all
    // pairs, including those kept as still.
    contactsFull = true;
}

btTransform PhysicsWorld::Impl::BodyPoseFromObject(const BodyRec& b, Vec3 pos, Quat rot) const {
    // Goes from the object's origin to the centre of mass: an object at (5,0,0) turned 90° about Y
    // with offset (0,0,1) puts the body at (6,0,0).
    return ToBt(pos + rot * b.comFrame, rot);
}

// A body's settings, applied when they differ from what Bullet has: the mass refusal,
// the centre of mass, mass and kinematic switch, damping, gravity, constraints.
void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (!(rb.mass > 0) || !std::isfinite(rb.mass.get())) {
        Log::Warn("physics", "mass " + std::to_string(rb.mass) + " of '" + rb.gameObject().Path() +
                                 "' refused: a mass must be above 0; taken as 1");
        rb.mass = 1.0f;
    }
    // Moving the centre shifts every child shape, so the whole body is rebuilt. That also resets
    // the remembered mass and constraints, so the checks below apply them again.
    if (rb.centerOfMass != b.appliedCom) {
        rb.automaticCenterOfMass = false;
        RebuildBody(b);
    }
    if (rb.mass != b.mass || rb.isKinematic != b.kinematic) ApplyMassAndKinematic(b);
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.body->setDamping(Damping(rb.drag, lastDt), Damping(rb.angularDrag, lastDt));
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
    }
    if (rb.useGravity != b.useGravity) {
        // The flag keeps Bullet from overwriting this body's gravity when it is added to the world
        // or world gravity changes. Mass comes earlier because Bullet stores gravity as a force,
        // scaled by the current mass.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(rb.useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
        b.useGravity = rb.useGravity;
        b.body->activate(true);
    }
    if (rb.constraints != b.constraints) ApplyConstraints(b);
}

void PhysicsWorld::Impl::ApplyMassAndKinematic(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    const bool wasInWorld = b.inWorld;
    if (wasInWorld) RemoveBody(b);  // static, kinematic and dynamic bodies sit in different lists
    btRigidBody& body = *b.body;
    btVector3 inertia = Inertia(*b.compound, b.parts.empty(), rb.mass);
    // Both flags are cleared because setMassProps with zero mass marks the body static as well,
    // which must not carry over when it turns dynamic.
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(rb.mass, inertia);
        if (b.kinematic) body.setActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the local inertia; this carries it over to the world-space tensor.
    body.updateInertiaTensor();
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.useGravity = !rb.useGravity;  // gravity is set again after this
    if (wasInWorld) AddBody(b);
    body.activate(true);
}

void PhysicsWorld::Impl::ApplyConstraints(BodyRec& b) {
    const int c = b.rb->constraints;
    auto free = [&](int flag) { return (c & flag) ? btScalar(0) : btScalar(1); };
    btVector3 lin(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                  free(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                  free(RigidbodyConstraints::FreezeRotationZ));
    b.body->setLinearFactor(lin);
    b.body->setAngularFactor(ang);
    // The factors only scale later changes in velocity, so motion already there is cut here:
    // (3,2,0) with X frozen becomes (0,2,0).
    b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
    b.constraints = c;
    // A sleeping body that has just been unfrozen would otherwise hang where it is.
    b.body->activate(true);
}

}  // namespace eng
