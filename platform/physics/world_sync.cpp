// Keeping Bullet in step with the scene: which body each collider belongs to,
// compound shapes, body settings, poses set by code before a step and body poses
// written back after it.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

namespace {

Vec3 AbsScale(Vec3 s) { return glm::abs(s); }

float Volume(const ColliderShape& s, Vec3 scale) {
    Vec3 a = AbsScale(scale);
    switch (s.kind) {
        case ColliderShape::Box: return s.size.x * s.size.y * s.size.z * a.x * a.y * a.z;
        case ColliderShape::Sphere: return 4.18879f * std::pow(s.radius * std::max({a.x, a.y, a.z}), 3.0f);
        default: return kPi * s.radius * s.radius * s.height * a.x * a.y * a.z;
    }
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Vec3 scale) {
    Vec3 a = AbsScale(scale);
    const int ax = ClampInt(s.axis, 0, 2);
    float across = ax == 0 ? std::max(a.y, a.z) : ax == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    std::unique_ptr<btCollisionShape> out;
    switch (s.kind) {
        case ColliderShape::Box: {
            btVector3 half = ToBt(glm::max(glm::abs(s.size) * a * 0.5f, Vec3(1e-4f)));
            out = std::make_unique<btBoxShape>(half);
            out->setMargin(std::min(btScalar(0.04), half.minAxis() * btScalar(0.2)));
            break;
        }
        case ColliderShape::Sphere:
            out = std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * std::max({a.x, a.y, a.z})));
            break;
        case ColliderShape::Capsule: {
            float r = std::max(1e-4f, s.radius * across);
            float h = std::max(0.0f, s.height * a[ax] - 2 * r);
            if (ax == 0) out = std::make_unique<btCapsuleShapeX>(r, h);
            else if (ax == 1) out = std::make_unique<btCapsuleShape>(r, h);
            else out = std::make_unique<btCapsuleShapeZ>(r, h);
            break;
        }
        case ColliderShape::Cylinder: {
            float r = std::max(1e-4f, s.radius * across);
            float hh = std::max(1e-4f, s.height * a[ax] * 0.5f);
            btVector3 half(r, r, r);
            half[ax] = hh;
            if (ax == 0) out = std::make_unique<btCylinderShapeX>(half);
            else if (ax == 1) out = std::make_unique<btCylinderShape>(half);
            else out = std::make_unique<btCylinderShapeZ>(half);
            out->setMargin(std::min(btScalar(0.04), half.minAxis() * btScalar(0.2)));
            break;
        }
        case ColliderShape::Plane: out = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0); break;
    }
    return out;
}

bool ChainUnchanged(const ColliderRec& r) {
    size_t i = 0;
    for (const GameObject* o = &r.collider->gameObject(); o; o = o->parent(), ++i)
        if (i >= r.chain.size() || r.chain[i] != o) return false;
    return i == r.chain.size();
}

// Bullet damping d per second such that velocity shrinks by 1 / (1 + drag·dt) each step.
btScalar Damping(float drag, float dt) {
    if (!(drag > 0)) return 0;
    double perStep = 1.0 / (1.0 + double(drag) * dt);
    return btScalar(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

void PhysicsWorld::Impl::Sync(bool pushPoses) {
    ResolveOwnership();
    RefreshColliderShapes();
    for (auto& b : bodies) {
        if (b->shapeDirty) RebuildBody(*b);
        ApplyBodySettings(*b);
    }
    UpdateLayers();
    UpdateSolverIterations();
    if (pushPoses) PushPoses();
}

BodyRec* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        auto it = bodyByObject.find(o);
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::Impl::ResolveOwnership() {
    const bool all = ownershipDirty;
    ownershipDirty = false;
    wheelsDirty |= all;
    for (auto& r : colliders) {
        if (!all && ChainUnchanged(*r)) continue;
        wheelsDirty = true;
        r->chain.clear();
        for (const GameObject* o = &r->collider->gameObject(); o; o = o->parent()) r->chain.push_back(o);
        BodyRec* owner = FindOwner(*r->collider);
        if (owner != r->owner) SetOwner(*r, owner);
    }
    ResolveWheelBodies();
}

void PhysicsWorld::Impl::SetOwner(ColliderRec& r, BodyRec* owner) {
    if (r.owner) {
        auto& p = r.owner->parts;
        p.erase(std::remove(p.begin(), p.end(), &r), p.end());
        r.owner->shapeDirty = true;
    }
    r.owner = owner;
    r.built = false;  // rebuilt as a part or as an object of its own
}

void PhysicsWorld::Impl::RefreshColliderShapes() {
    for (auto& rp : colliders) {
        ColliderRec& r = *rp;
        const Collider& c = *r.collider;
        ColliderShape s = c.Shape();
        const Transform& t = c.transform();
        Vec3 scale = c.gameObject().parent() ? t.lossyScale() : t.localScale();
        if (r.built && s == r.builtShape && c.center == r.builtCenter && scale == r.builtScale &&
            c.isTrigger == r.builtTrigger)
            continue;
        r.builtShape = s;
        r.builtCenter = c.center;
        r.builtScale = scale;
        r.builtTrigger = c.isTrigger;
        r.built = true;
        bool part = r.owner && !c.isTrigger && s.kind != ColliderShape::Plane;
        if (r.owner && !c.isTrigger && s.kind == ColliderShape::Plane)
            Log::Warn("physics", "ground collider on '" + c.gameObject().Path() + "' under a rigid body stays static");
        if (r.owner) {
            auto& p = r.owner->parts;
            bool listed = std::find(p.begin(), p.end(), &r) != p.end();
            if (part && !listed) {
                p.push_back(&r);
                std::sort(p.begin(), p.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
            } else if (!part && listed) {
                p.erase(std::remove(p.begin(), p.end(), &r), p.end());
            }
            r.owner->shapeDirty = true;
        }
        if (part)
            RemoveOwnObject(r);
        else
            BuildOwnObject(r);
    }
}

btTransform PhysicsWorld::Impl::ObjectPoseOf(const ColliderRec& r) const {
    const Transform& t = r.collider->transform();
    Quat q = t.rotation();
    Vec3 local = r.collider->center + r.builtShape.offset;
    return ToBt(t.position() + q * (t.lossyScale() * local), q);
}

void PhysicsWorld::Impl::BuildOwnObject(ColliderRec& r) {
    RemoveOwnObject(r);
    r.shape = MakeShape(r.builtShape, r.builtScale);
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, r.shape.get(), btVector3(0, 0, 0));
    r.object = std::make_unique<btRigidBody>(ci);
    btRigidBody& o = *r.object;
    int flags = o.getCollisionFlags();
    if (r.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool kinematic = r.moving || (r.builtTrigger && r.owner);
    if (kinematic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setUserIndex(kColliderObject);
    o.setUserPointer(&r);
    r.lastPose = ObjectPoseOf(r);
    o.setWorldTransform(r.lastPose);
    o.setInterpolationWorldTransform(r.lastPose);
    r.layer = r.collider->gameObject().layer();
    world->addRigidBody(&o);
    if (kinematic) o.setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRec& r) {
    if (!r.object) return;
    world->removeRigidBody(r.object.get());
    r.object.reset();
    r.shape.reset();
}

Vec3 PhysicsWorld::Impl::AutomaticCenter(const BodyRec& b) const {
    Vec3 sum{0.0f};
    float total = 0;
    for (ColliderRec* p : b.parts) {
        RelPose rel = PoseRelativeTo(p->collider->gameObject(), &b.rb->gameObject());
        Vec3 c = rel.position + rel.rotation * (rel.scale * (p->collider->center + p->builtShape.offset));
        float v = std::max(1e-6f, Volume(p->builtShape, p->builtScale));
        sum += c * v;
        total += v;
    }
    return total > 0 ? sum / total : Vec3(0.0f);
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (rb.automaticCenterOfMass && rb.centerOfMass == b.appliedCom) {
        rb.centerOfMass = AutomaticCenter(b);
    } else {
        rb.automaticCenterOfMass = false;
    }
    b.com = b.appliedCom = rb.centerOfMass;
    Vec3 bodyScale = rb.transform().lossyScale();
    b.comFrame = bodyScale * b.com;

    auto compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderRec& p = *b.parts[i];
        p.partPose = PoseRelativeTo(p.collider->gameObject(), &rb.gameObject());
        p.childIndex = int(i);
        Vec3 local = p.partPose.position + p.partPose.rotation * (p.partPose.scale * (p.collider->center + p.builtShape.offset));
        btTransform child = ToBt(bodyScale * local - b.comFrame, p.partPose.rotation);
        shapes.push_back(MakeShape(p.builtShape, p.builtScale));
        compound->addChildShape(child, shapes.back().get());
    }
    float mass = rb.mass > 0 && std::isfinite(rb.mass) ? rb.mass : 1.0f;
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a half-metre ball when there is no shape
    if (!b.parts.empty()) compound->calculateLocalInertia(mass, inertia);

    if (b.inWorld) RemoveBody(b);
    if (!b.body) {
        CreateBody(b, inertia);
        b.body->setCollisionShape(compound.get());
    } else {
        b.body->setCollisionShape(compound.get());
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    b.compound = std::move(compound);
    b.partShapes = std::move(shapes);
    btTransform pose = BodyPoseFromObject(b, rb.transform().position(), rb.transform().rotation());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.lastGood = pose;
    b.shapeDirty = false;
    b.mass = -1;  // every setting is applied afresh
    b.constraints = -1;
    AddBody(b);
}

void PhysicsWorld::Impl::CreateBody(BodyRec& b, btVector3 inertia) {
    Rigidbody& rb = *b.rb;
    btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb.mass, 1e-3f), nullptr, nullptr, inertia);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    b.body->setSleepingThresholds(0.05f, 0.05f);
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
}

btTransform PhysicsWorld::Impl::BodyPoseFromObject(const BodyRec& b, Vec3 pos, Quat rot) const {
    return ToBt(pos + rot * b.comFrame, rot);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    if (!(rb.mass > 0) || !std::isfinite(rb.mass)) {
        Log::Warn("physics", "mass " + std::to_string(rb.mass) + " of '" + rb.gameObject().Path() +
                                 "' refused: a mass must be above 0; taken as 1");
        rb.mass = 1.0f;
    }
    if (rb.centerOfMass != b.appliedCom) {
        rb.automaticCenterOfMass = false;
        RebuildBody(b);
    }
    const bool structural = rb.mass != b.mass || rb.isKinematic != b.kinematic;
    if (structural) {
        bool wasInWorld = b.inWorld;
        if (wasInWorld) RemoveBody(b);
        btRigidBody& body = *b.body;
        btVector3 inertia(0.1f * rb.mass, 0.1f * rb.mass, 0.1f * rb.mass);
        if (!b.parts.empty()) b.compound->calculateLocalInertia(rb.mass, inertia);
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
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
        body.updateInertiaTensor();
        b.mass = rb.mass;
        b.kinematic = rb.isKinematic;
        b.useGravity = !rb.useGravity;  // gravity is set again below
        if (wasInWorld) AddBody(b);
        body.activate(true);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.body->setDamping(Damping(rb.drag, lastDt), Damping(rb.angularDrag, lastDt));
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
    }
    if (rb.useGravity != b.useGravity) {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(rb.useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
        b.useGravity = rb.useGravity;
        b.body->activate(true);
    }
    if (rb.constraints != b.constraints) {
        int c = rb.constraints;
        btVector3 lin(c & RigidbodyConstraints::FreezePositionX ? 0 : 1, c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                      c & RigidbodyConstraints::FreezePositionZ ? 0 : 1);
        btVector3 ang(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1, c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                      c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1);
        b.body->setLinearFactor(lin);
        b.body->setAngularFactor(ang);
        b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
        b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
        b.constraints = c;
        b.body->activate(true);
    }
}

void PhysicsWorld::Impl::Refilter(btRigidBody& o) {
    // Pairs pass the layer filter when they are made: a new proxy makes them again.
    int state = o.getActivationState();
    world->removeRigidBody(&o);
    world->addRigidBody(&o);
    o.forceActivationState(state);
    o.activate(true);
}

void PhysicsWorld::Impl::UpdateLayers() {
    for (auto& r : colliders) {
        int layer = r->collider->gameObject().layer();
        if (layer == r->layer) continue;
        r->layer = layer;
        if (r->object) Refilter(*r->object);
    }
    for (auto& b : bodies) {
        int layer = b->rb->gameObject().layer();
        if (layer == b->layer) continue;
        b->layer = layer;
        if (b->body && b->inWorld) Refilter(*b->body);
    }
}

void PhysicsWorld::Impl::UpdateSolverIterations() {
    int n = settings.solverIterations;
    for (auto& b : bodies) n = std::max(n, b->rb->solverIterations);
    world->getSolverInfo().m_numIterations = n;
}

void PhysicsWorld::Impl::UpdatePartPoses(BodyRec& b) {
    for (ColliderRec* p : b.parts) {
        RelPose rel = PoseRelativeTo(p->collider->gameObject(), &b.rb->gameObject());
        if (rel.position == p->partPose.position && rel.rotation == p->partPose.rotation) continue;
        p->partPose = rel;
        Vec3 local = rel.position + rel.rotation * (rel.scale * (p->collider->center + p->builtShape.offset));
        Vec3 bodyScale = b.rb->transform().lossyScale();
        b.compound->updateChildTransform(p->childIndex, ToBt(bodyScale * local - b.comFrame, rel.rotation), true);
        world->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::Impl::PushPoses() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.body) continue;
        CheckFinite(b);
        const Transform& t = b.rb->transform();
        if (b.kinematic) {
            Vec3 p = b.hasTargetPos ? b.targetPos : t.position();
            Quat q = b.hasTargetRot ? b.targetRot : t.rotation();
            b.body->setWorldTransform(BodyPoseFromObject(b, p, q));
        } else if (b.written && (t.localPosition() != b.writtenLocalPos || t.localRotation() != b.writtenLocalRot)) {
            btTransform pose = BodyPoseFromObject(b, t.position(), t.rotation());
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            world->updateSingleAabb(b.body.get());
        }
        UpdatePartPoses(b);
    }
    for (auto& rp : colliders) {
        ColliderRec& r = *rp;
        if (!r.object) continue;
        const Transform& t = r.collider->transform();
        const bool root = !r.collider->gameObject().parent();
        if (root && r.rootSeen && t.localPosition() == r.seenPos && t.localRotation() == r.seenRot &&
            r.collider->center == r.seenCenter)
            continue;  // a root object that has not moved: nothing to compute
        r.rootSeen = root;
        r.seenPos = t.localPosition();
        r.seenRot = t.localRotation();
        r.seenCenter = r.collider->center;
        btTransform pose = ObjectPoseOf(r);
        if (pose == r.lastPose) continue;
        const bool kinematic = r.moving || (r.builtTrigger && r.owner);
        if (!kinematic) {
            r.moving = true;  // moved by code: from now on it moves like a kinematic body
            BuildOwnObject(r);
            WakeContacts(r.object.get());
            continue;
        }
        r.object->setWorldTransform(pose);
        r.lastPose = pose;
        world->updateSingleAabb(r.object.get());
    }
}

void PhysicsWorld::Impl::CheckFinite(BodyRec& b) {
    btRigidBody& body = *b.body;
    const bool ok = IsFinite(body.getWorldTransform()) && IsFinite(FromBt(body.getLinearVelocity())) &&
                    IsFinite(FromBt(body.getAngularVelocity()));
    if (ok) return;
    Log::Warn("physics", "rigid body '" + b.rb->gameObject().Path() +
                             "' reached a non-finite position or velocity; reset to its last good pose");
    body.setWorldTransform(b.lastGood);
    body.setInterpolationWorldTransform(b.lastGood);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    if (b.inWorld) world->updateSingleAabb(&body);
}

void PhysicsWorld::Impl::WriteBack() {
    if (bodyOrderDirty) {
        bodiesByDepth.clear();
        for (auto& b : bodies) bodiesByDepth.push_back(b.get());
        std::stable_sort(bodiesByDepth.begin(), bodiesByDepth.end(),
                         [](BodyRec* x, BodyRec* y) { return x->depth < y->depth; });
        bodyOrderDirty = false;
    }
    for (BodyRec* b : bodiesByDepth) {
        if (!b->body || !b->inWorld) continue;
        CheckFinite(*b);
        Transform& t = b->rb->transform();
        if (b->kinematic) {
            if (b->hasTargetPos || b->hasTargetRot) {
                const btTransform& tr = b->body->getWorldTransform();
                Quat q = FromBt(tr.getRotation());
                t.SetPositionAndRotation(FromBt(tr.getOrigin()) - q * b->comFrame, q);
            }
            b->hasTargetPos = b->hasTargetRot = false;
        } else {
            btVector3 w = b->body->getAngularVelocity();
            float cap = b->rb->maxAngularVelocity;
            if (cap > 0 && w.length() > cap) b->body->setAngularVelocity(w * (cap / w.length()));
            const btTransform& tr = b->body->getWorldTransform();
            Quat q = glm::normalize(FromBt(tr.getRotation()));
            t.SetPositionAndRotation(FromBt(tr.getOrigin()) - q * b->comFrame, q);
        }
        b->lastGood = b->body->getWorldTransform();
        b->writtenLocalPos = t.localPosition();
        b->writtenLocalRot = t.localRotation();
        b->written = true;
    }
}

void PhysicsWorld::Impl::WakeContacts(btCollisionObject* obj) {
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj ? m->getBody1() : m->getBody1() == obj ? m->getBody0() : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace eng
