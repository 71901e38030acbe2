// Keeping Bullet in step with the scene: which body each collider belongs to, static
// and trigger objects, layers, poses set by code before a step and body poses written
// back after it.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

namespace {

bool ChainUnchanged(const ColliderRec& r) {
    size_t i = 0;
    for (const GameObject* o = &r.collider->gameObject(); o; o = o->parent(), ++i)
        if (i >= r.chain.size() || r.chain[i] != o) return false;
    return i == r.chain.size();
}

// Bullet's body of a record a few ahead in a pass: its pose and velocities.
void FetchBulletBody(const BodyRec& b) {
    if (const btRigidBody* o = b.body.get()) {
        __builtin_prefetch(&o->getWorldTransform());
        __builtin_prefetch(&o->getLinearVelocity());
    }
}

}  // namespace

void PhysicsWorld::Impl::Sync(bool pushPoses) {
    ResolveOwnership();
    // Bodies asleep and untouched by code are passed by below. Bullet's own objects say
    // whether they were awake before the step (user index 3), for the contact collection.
    // While no noticed field was written since the last step, a resting body's settings and
    // colliders are as they were applied, and only its flags are looked at.
    const bool edited = edits = PhysicsFieldEdits() != seenEdits;
    seenEdits = PhysicsFieldEdits();
    int iterations = settings.solverIterations;
    awake.clear();
    const size_t count = bodies.size();
    for (size_t i = 0; i < count; ++i) {
        // The check reads the body's component and its first collider: fetched a few bodies ahead.
        if (edited && i + 8 < count) {
            const BodyRec& ahead = *bodies[i + 8];
            if (!ahead.parts.empty()) __builtin_prefetch(ahead.parts.front());
        }
        if (edited && i + 4 < count) {
            const BodyRec& ahead = *bodies[i + 4];
            __builtin_prefetch(ahead.rb);
            if (!ahead.parts.empty()) __builtin_prefetch(ahead.parts.front()->collider);
        }
        BodyRec* b = bodies[i].get();
        const bool was = b->resting;
        b->resting = AtRest(*b, edited);
        const bool known = b->resting || (!edited && b->settingsSeen);  // settings as last applied
        iterations = std::max(iterations, known ? b->iterations : int(b->rb->solverIterations));
        if (was && !b->resting) stillChanged = true;
        if (!b->resting) awake.push_back(b);
        if (!b->body) continue;
        if (b->body->getUserIndex3() != (b->resting ? 0 : 1)) b->body->setUserIndex3(b->resting ? 0 : 1);
        if (b->resting && !was) {
            b->linearBefore = b->body->getLinearVelocity();
            b->angularBefore = b->body->getAngularVelocity();
        }
    }
    restBroken = false;
    RefreshColliderShapes();
    if (restBroken) {  // a collider joined a resting body: it goes through the passes after all
        awake.clear();
        for (auto& b : bodies)
            if (!b->resting || b->shapeDirty) awake.push_back(b.get());
    }
    for (BodyRec* b : awake) {
        if (b->resting) stillChanged = true;
        b->resting = false;
        const bool rebuilt = b->shapeDirty;
        if (rebuilt) RebuildBody(*b);
        // Unedited settings are as they were applied last step.
        if (edited || rebuilt || !b->settingsSeen) {
            ApplyBodySettings(*b);
            assert(SettingsBlock::Size(*b->rb) <= sizeof(b->seenSettings));
            std::memcpy(b->seenSettings, SettingsBlock::Begin(*b->rb), SettingsBlock::Size(*b->rb));
            b->settingsSeen = true;
            b->iterations = b->rb->solverIterations;
            b->maxAngularVelocity = b->rb->maxAngularVelocity;
        }
        if (b->body) b->body->setUserIndex3(1);
    }
    UpdateLayers();
    world->getSolverInfo().m_numIterations = iterations;
    if (pushPoses) PushPoses();
}

// Asleep, and nothing the per-step passes look at differs from what they applied last:
// its settings, layer, pose and colliders.
// The object's own pose, scale and layer are known unchanged while its transform has not
// raised `moved`; the settings and the colliders are compared when a noticed field was
// written since the last step (`edited`), and otherwise known unchanged too.
bool PhysicsWorld::Impl::AtRest(const BodyRec& b, bool edited) const {
    if (!b.body || !b.inWorld || b.shapeDirty || !b.written || b.kinematic || !b.root || b.moved) return false;
    if (!b.settingsSeen || b.hasWheels || b.body->getActivationState() != ISLAND_SLEEPING) return false;
    const Rigidbody& rb = *b.rb;
    if (edited && std::memcmp(b.seenSettings, SettingsBlock::Begin(rb), SettingsBlock::Size(rb)) != 0) return false;
    if (!edited && b.onBodyOnly) return true;
    const GameObject& obj = rb.gameObject();
    for (const ColliderRec* p : b.parts) {
        const Collider& c = *p->collider;
        if (!p->built) return false;
        if (edited && (c.isTrigger != p->builtTrigger || c.center.get() != p->builtCenter || !(c.Shape() == p->builtShape)))
            return false;
        if (p->onBody) continue;
        const GameObject& part = c.gameObject();
        if (part.transform().lossyScale() != p->builtScale) return false;
        RelPose rel = PoseRelativeTo(part, &obj);
        if (rel.position != p->partPose.position || rel.rotation != p->partPose.rotation) return false;
    }
    return true;
}

BodyRec* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        auto it = bodyByObject.find(o);
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::Impl::ResolveOwnership() {
    // Owners change only with the scene's structure (objects added, removed, re-parented).
    const unsigned structure = runtime ? runtime->StructureGeneration() : 0;
    if (!ownershipDirty && runtime && structure == seenStructure) {
        ResolveWheelBodies();
        return;
    }
    seenStructure = structure;
    for (auto& b : bodies) b->root = !b->rb->gameObject().parent();
    for (auto& w : wheels) w->chainKnown = false;  // a wheel may sit elsewhere now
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
        // A part of a resting body was compared in AtRest. A part on a root body's own object
        // is as it was built while no field was edited and the object's transform raised nothing.
        if (r.owner && r.part && r.built && !r.owner->shapeDirty &&
            (r.owner->resting || (!edits && r.onBody && r.owner->root && !r.owner->moved)))
            continue;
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
        r.part = part;
        if (r.owner && r.owner->resting) restBroken = true;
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
    r.shape = MakeColliderShape(r.builtShape, r.builtScale);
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
    o.setUserIndex3(1);
    stillChanged = true;
    // Kept in collider order, as the pose pass met them when it walked every collider.
    auto at = std::lower_bound(ownObjects.begin(), ownObjects.end(), &r,
                               [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    ownObjects.insert(at, &r);
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRec& r) {
    if (!r.object) return;
    world->removeRigidBody(r.object.get());
    contactsFull = true;
    r.object.reset();
    r.shape.reset();
    ownObjects.erase(std::remove(ownObjects.begin(), ownObjects.end(), &r), ownObjects.end());
}

void PhysicsWorld::Impl::Refilter(btRigidBody& o) {
    // Pairs pass the layer filter when they are made: a new proxy makes them again.
    contactsFull = true;
    int state = o.getActivationState();
    world->removeRigidBody(&o);
    world->addRigidBody(&o);
    o.forceActivationState(state);
    o.activate(true);
}

void PhysicsWorld::Impl::UpdateLayers() {
    // A part's layer is its body's; only objects of their own are filtered by theirs.
    for (size_t i = 0; i < ownObjects.size(); ++i) {
        ColliderRec* r = ownObjects[i];
        int layer = r->collider->gameObject().layer();
        if (layer == r->layer) continue;
        r->layer = layer;
        Refilter(*r->object);
    }
    // A layer change raises the object's `moved`: without it the layer is as last compared.
    for (BodyRec* b : awake) {
        if (!b->moved) continue;
        int layer = b->object->layer();
        if (layer == b->layer) continue;
        b->layer = layer;
        if (b->body && b->inWorld) Refilter(*b->body);
    }
}

void PhysicsWorld::Impl::UpdatePartPoses(BodyRec& b) {
    if (b.onBodyOnly) return;  // every part on the body's own object: see below
    for (ColliderRec* p : b.parts) {
        if (p->onBody) continue;  // on the body's own object: its pose there never changes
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
    for (size_t i = 0; i < awake.size(); ++i) {
        if (i + 4 < awake.size()) FetchBulletBody(*awake[i + 4]);
        BodyRec& b = *awake[i];
        if (!b.body) continue;
        // A sleeping body has not moved since its last finite check.
        if (b.body->getActivationState() != ISLAND_SLEEPING) CheckFinite(b);
        const Transform& t = b.object->transform();
        if (b.kinematic) {
            Vec3 p = b.hasTargetPos ? b.targetPos : t.position();
            Quat q = b.hasTargetRot ? b.targetRot : t.rotation();
            b.body->setWorldTransform(BodyPoseFromObject(b, p, q));
        } else if (b.moved && b.written &&  // unraised, the local pose is the one written back
                   (t.localPosition() != b.writtenLocalPos || t.localRotation() != b.writtenLocalRot)) {
            btTransform pose = BodyPoseFromObject(b, t.position(), t.rotation());
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
            world->updateSingleAabb(b.body.get());
        }
        UpdatePartPoses(b);
        b.moved = false;
    }
    ownAwake = false;
    for (size_t i = 0; i < ownObjects.size(); ++i) {
        ColliderRec& r = *ownObjects[i];
        const int awakeNow = r.object->isActive() ? 1 : 0;
        ownAwake = ownAwake || awakeNow;
        if (r.object->getUserIndex3() != awakeNow) stillChanged = true;
        r.object->setUserIndex3(awakeNow);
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
    const size_t count = bodiesByDepth.size();
    for (size_t i = 0; i < count; ++i) {
        // Bullet's body and the object written to, fetched a few bodies ahead.
        if (i + 4 < count) {
            FetchBulletBody(*bodiesByDepth[i + 4]);
            __builtin_prefetch(&bodiesByDepth[i + 4]->object->transform());
        }
        BodyRec* b = bodiesByDepth[i];
        if (!b->body || !b->inWorld) continue;
        // A sleeping root body stands where it was written last step: nothing to write.
        if (b->resting) {
            if (b->body->getActivationState() == ISLAND_SLEEPING) continue;
            stillChanged = true;  // woken during the step
        }
        if (b->written && !b->kinematic && b->body->getActivationState() == ISLAND_SLEEPING &&
            !b->rb->gameObject().parent())
            continue;
        CheckFinite(*b);
        Transform& t = b->object->transform();
        if (b->kinematic) {
            if (b->hasTargetPos || b->hasTargetRot) {
                const btTransform& tr = b->body->getWorldTransform();
                Quat q = FromBt(tr.getRotation());
                t.SetPositionAndRotation(FromBt(tr.getOrigin()) - q * b->comFrame, q);
            }
            b->hasTargetPos = b->hasTargetRot = false;
        } else {
            btVector3 w = b->body->getAngularVelocity();
            float cap = b->maxAngularVelocity;
            if (cap > 0 && w.length() > cap) b->body->setAngularVelocity(w * (cap / w.length()));
            const btTransform& tr = b->body->getWorldTransform();
            Quat q = glm::normalize(FromBt(tr.getRotation()));
            const Vec3 p = FromBt(tr.getOrigin()) - q * b->comFrame;
            if (b->root) {  // the same as the world pose at the root, without asking for a parent
                t.SetLocalPosition(p);
                t.SetLocalRotation(q);
            } else {
                t.SetPositionAndRotation(p, q);
            }
        }
        b->lastGood = b->body->getWorldTransform();
        b->writtenLocalPos = t.localPosition();
        b->writtenLocalRot = t.localRotation();
        b->written = true;
        b->moved = false;  // raised by the write itself
    }
}

void PhysicsWorld::Impl::WakeContacts(btCollisionObject* obj) {
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == obj   ? m->getBody1()
                                         : m->getBody1() == obj ? m->getBody0()
                                                                : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace eng
