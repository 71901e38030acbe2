/*
 * Sets up a Bullet dynamics world, keeps a record for each registered collider, body, wheel and
 * joint, and runs the fixed physics step. Registering only makes a record and, except for joints,
 * marks ownership dirty; the pending bodies and shapes are built by a later sync. The lists own
 * the records, while maps, components and other records point at them raw, so unregistering clears
 * those links before it erases a record. Exit handlers can run in the middle of an unregister, so
 * a record pointer held across them may be stale.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;
using detail::BodyRec;
using detail::ColliderRec;
using detail::JointRec;
using detail::WheelRec;

namespace detail {

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    if (!std::isfinite(o.x()) || !std::isfinite(o.y()) || !std::isfinite(o.z())) return false;
    // A basis of finite entries no larger than this turns into a finite rotation (each square
    // root in the conversion takes at least 1), so the conversion is needed only beyond it.
    constexpr btScalar kPlain = btScalar(1e18);
    const btMatrix3x3& m = t.getBasis();
    bool plain = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(m[r][c])) return false;  // it reaches the rotation too
            plain = plain && std::abs(m[r][c]) <= kPlain;
        }
    if (plain) return true;
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// Walks from the object up to the ancestor, wrapping the pose so far in each parent's transform. A
// child at (1,0,0) under a parent at (0,2,0) with scale 2 and no rotation gives (1,0,0), then
// (0,2,0) + 2·(1,0,0) = (2,2,0). The ancestor's own transform is left out; with a null ancestor,
// or one not in the chain, the walk ends at the root.
RelPose PoseRelativeTo(const GameObject& obj, const GameObject* ancestor) {
    RelPose out;
    for (const GameObject* o = &obj; o && o != ancestor; o = o->parent()) {
        const Transform& t = o->transform();
        out.position = t.localPosition() + t.localRotation() * (t.localScale() * out.position);
        out.rotation = t.localRotation() * out.rotation;
        out.scale = t.localScale() * out.scale;
    }
    return out;
}

}  // namespace detail

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : self(owner) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    UseTriggerBoxPairs(*dispatcher);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(settings.gravity));
    // Bullet now refreshes the boxes of active objects only, so an object moved while it sleeps
    // needs its box updated explicitly.
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = settings.solverIterations;
    filter = MakeFilter();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
}

// Constraints go before the bodies they refer to. A component may have died before the world, so
// each one is touched only while its life handle holds.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) {
        RemoveConstraint(*j);
        if (auto* c = j->life.expired() ? nullptr : j->joint) c->DetachFromWorld();
    }
    for (auto& w : wheels) {
        if (w->life.expired()) continue;
        w->StopWatching();
        w->wheel->DetachFromWorld();
    }
    for (auto& c : colliders) {
        RemoveOwnObject(*c);
        if (!c->life.expired()) c->collider->DetachFromWorld();
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        if (b->life.expired()) continue;
        // The transform would otherwise keep a pointer into a record that is about to be freed. A
        // watcher set by someone else is left in place.
        if (b->rb->transform().watcher() == &b->moved) b->rb->transform().Watch(nullptr);
        b->rb->DetachFromWorld();
    }
    if (runtime) {
        runtime->RemoveSystem(&self);
        if (runtime->TryGet<PhysicsWorld>() == &self) runtime->SetService<PhysicsWorld>(nullptr);
    }
    world.reset();  // before the filter its pair cache points at
}

ColliderRec* PhysicsWorld::Impl::Find(const Collider& c) const {
    auto it = colliderByComp.find(&c);
    return it == colliderByComp.end() ? nullptr : it->second;
}

// The map entries go first because they hold raw pointers to the record; the last erase frees it,
// so `r` must not be used afterwards.
void PhysicsWorld::Impl::EraseCollider(ColliderRec* r) {
    colliderByComp.erase(r->collider);
    colliderBySerial.erase(r->serial);
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](auto& p) { return p.get() == r; });
    if (it != colliders.end()) colliders.erase(it);
}

void PhysicsWorld::Impl::EraseBody(BodyRec* b) {
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == b; });
    if (it != bodies.end()) bodies.erase(it);
    wheeled.erase(std::remove(wheeled.begin(), wheeled.end(), b), wheeled.end());
    bodyOrderDirty = true;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attach(Runtime& rt) {
    impl_->runtime = &rt;
    rt.AddSystem(this);
    rt.SetService<PhysicsWorld>(this);
    // Damping is worked out from this step length, so a sync made before the first step already
    // has one.
    impl_->lastDt = rt.time().fixedDeltaTime;
}

Vec3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->settings.gravity = g;
    impl_->world->setGravity(detail::ToBt(g));
    // Bodies whose gravity has been applied carry the flag that opts them out of world gravity, so
    // the call above does not reach them. Storing the opposite of the component's switch makes
    // ApplyBodySettings see a difference and set the new vector.
    for (auto& b : impl_->bodies) {
        if (!b->body) continue;
        b->useGravity = !b->rb->useGravity;  // re-applied at the next sync
        b->settingsSeen = false;
        b->body->activate(true);
    }
}

int PhysicsWorld::solverIterations() const { return impl_->settings.solverIterations; }

void PhysicsWorld::SetSolverIterations(int n) {
    if (n < 1 || n > 1000) {
        Log::Warn("physics", "solver iterations " + std::to_string(n) + " outside 1..1000; kept " +
                                 std::to_string(impl_->settings.solverIterations));
        return;
    }
    impl_->settings.solverIterations = n;
}

PhysicsSettings& PhysicsWorld::settings() { return impl_->settings; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warn("physics", "IgnoreLayerCollision with a layer outside 0..31 ignored");
        return;
    }
    // Both rows are written to keep the matrix symmetric: ignoring layers 3 and 8 sets bit 8 in
    // row 3 and bit 3 in row 8.
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->ignoreMask[x] |= 1u << y;
        else
            impl_->ignoreMask[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs found under the old matrix are made again through the filter.
    std::vector<btRigidBody*> all;
    // Gathered before any refiltering, so that the walk over Bullet's array does not depend on
    // what Refilter does to it. Objects that are not rigid bodies are passed over.
    for (int i = 0; i < impl_->world->getNumCollisionObjects(); ++i)
        if (auto* o = btRigidBody::upcast(impl_->world->getCollisionObjectArray()[i])) all.push_back(o);
    for (btRigidBody* o : all) impl_->Refilter(*o);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersCollide(a, b);
}

void PhysicsWorld::PhysicsStep(float fixedDt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(fixedDt > 0)) return;
    Impl& w = *impl_;
    w.lastDt = fixedDt;
    w.Sync(true);
    w.UpdateJoints(fixedDt);
    w.RunWheels(fixedDt);
    // Must come after joints and wheels have acted and before the solver changes the velocities:
    // collision events report the relative speed from before the impact.
    w.KeepVelocitiesBeforeStep();
    // With zero substeps allowed, Bullet advances exactly once by the given time instead of saving
    // up remainders and interpolating.
    w.world->stepSimulation(fixedDt, 0, fixedDt);
    w.WriteBack();
    w.DispatchEvents();
}

void PhysicsWorld::StepSimulationOnly(float dt) { impl_->world->stepSimulation(dt, 0, dt); }

void PhysicsWorld::SyncNow() { impl_->Sync(false); }

bool PhysicsWorld::PassedBy(const Rigidbody& rb) const { return rb.rec() && rb.rec()->resting; }

void PhysicsWorld::ObjectRemoved(GameObject& obj) {
    // Components unregister when disabled; anything left over on this object goes now.
    std::vector<Collider*> stale;
    // Collected first, because Unregister erases from this list and may run exit handlers.
    for (auto& c : impl_->colliders)
        if (!c->life.expired() && &c->collider->gameObject() == &obj) stale.push_back(c->collider);
    for (Collider* c : stale) Unregister(*c, true);
}

// --- Registration ---

void PhysicsWorld::Register(Collider& c) {
    if (impl_->Find(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->life = c.Life();
    rec->serial = impl_->nextSerial++;
    c.world_ = this;
    c.serial_ = rec->serial;
    // The maps can hold raw pointers because the record lives on the heap: moving its unique_ptr
    // into the list does not change its address.
    impl_->colliderByComp[&c] = rec.get();
    impl_->colliderBySerial[rec->serial] = rec.get();
    impl_->colliders.push_back(std::move(rec));
    impl_->ownershipDirty = true;
}

void PhysicsWorld::Unregister(Collider& c, bool /*destroyed*/) {
    ColliderRec* r = impl_->Find(c);
    if (!r) return;
    // The owner loses the part and is marked for a new compound shape. Whatever rests on the
    // collider is woken, or it would stay asleep in mid-air.
    if (r->owner) {
        auto& parts = r->owner->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), r), parts.end());
        r->owner->shapeDirty = true;
        if (r->owner->body) impl_->WakeContacts(r->owner->body.get());
    }
    if (r->object) impl_->WakeContacts(r->object.get());
    impl_->RemoveOwnObject(*r);
    uint64_t serial = r->serial;
    c.world_ = nullptr;
    // Exit and end events go out while the record can still name this collider.
    impl_->DropPairsOf(serial);
    // An exit handler may have unregistered this collider already, so the record is looked up
    // again instead of trusting `r`.
    if ((r = impl_->Find(c))) impl_->EraseCollider(r);
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &b;
    rec->object = &b.gameObject();
    rec->life = b.Life();
    rec->serial = impl_->nextSerial++;
    // Counts the ancestors: 0 for a root object, 2 for a grandchild of one.
    for (const GameObject* o = b.gameObject().parent(); o; o = o->parent()) rec->depth++;
    b.world_ = this;
    b.rec_ = rec.get();
    b.transform().Watch(&rec->moved);
    impl_->bodyByObject[&b.gameObject()] = rec.get();
    impl_->bodies.push_back(std::move(rec));
    impl_->ownershipDirty = true;
    impl_->bodyOrderDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& b, bool destroyed) {
    BodyRec* r = b.rec_;
    if (!r) return;
    Impl& w = *impl_;
    // Joints are told first, while the record and its Bullet body still exist.
    w.JointsLosingBody(*r, destroyed);
    if (r->body) {
        // Kept on the component so that CreateBody can start a new Bullet body at the same
        // velocities if this one is registered again.
        b.pendingVelocity_ = detail::FromBt(r->body->getLinearVelocity());
        b.pendingAngularVelocity_ = detail::FromBt(r->body->getAngularVelocity());
        w.WakeContacts(r->body.get());
    }
    if (r->inWorld) w.world->removeRigidBody(r->body.get());
    // Stored contact pairs still point at this Bullet body. A full pass compares them by serial
    // and never asks whether their objects are still, so the freed body is not read.
    w.contactsFull = true;
    for (auto& c : w.colliders)
        if (c->owner == r) {
            // The collider stays registered; without an owner and marked unbuilt, it can be set up
            // afresh.
            c->owner = nullptr;
            c->built = false;
            c->chain.clear();
        }
    for (auto& wh : w.wheels)
        if (wh->body == r) wh->body = nullptr;
    auto it = w.bodyByObject.find(&b.gameObject());
    // The entry is erased only if it is still this record's, since another body on the same object
    // may have replaced it.
    if (it != w.bodyByObject.end() && it->second == r) w.bodyByObject.erase(it);
    if (b.transform().watcher() == &r->moved) b.transform().Watch(nullptr);
    b.rec_ = nullptr;
    b.world_ = nullptr;
    // Frees the record and its Bullet body, so it has to follow every use of `r`.
    w.EraseBody(r);
    w.ownershipDirty = true;
}

void PhysicsWorld::Register(WheelCollider& wc) {
    for (auto& w : impl_->wheels)
        if (w->wheel == &wc) return;
    auto rec = std::make_unique<WheelRec>();
    rec->wheel = &wc;
    rec->life = wc.Life();
    wc.world_ = this;
    impl_->wheels.push_back(std::move(rec));
    impl_->ownershipDirty = true;
}

void PhysicsWorld::Unregister(WheelCollider& wc) {
    auto& v = impl_->wheels;
    // Watching ends before the erase below frees the record.
    for (auto& w : v)
        if (w->wheel == &wc) w->StopWatching();
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& w) { return w->wheel == &wc; }), v.end());
    wc.world_ = nullptr;
    wc.state_ = {};
    impl_->ownershipDirty = true;
}

void PhysicsWorld::Register(Joint& j) {
    if (j.rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &j;
    rec->life = j.Life();
    j.world_ = this;
    j.rec_ = rec.get();
    impl_->joints.push_back(std::move(rec));
}

void PhysicsWorld::Unregister(Joint& j) {
    JointRec* r = j.rec_;
    if (!r) return;
    // The constraint is taken out before the record that holds it is freed.
    impl_->RemoveConstraint(*r);
    auto& v = impl_->joints;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == r; }), v.end());
    j.rec_ = nullptr;
    j.world_ = nullptr;
}

}  // namespace eng
