// Trigger enter/stay/exit and collision start/end, from Bullet's contact
// manifolds after each step. A trigger pair counts only while the shapes really
// overlap (penetration), not while their bounding boxes do.

#include <algorithm>

#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

ColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(obj->getUserPointer());
    if (obj->getUserIndex() != kBodyObject) return nullptr;
    auto* b = static_cast<BodyRec*>(obj->getUserPointer());
    if (b->parts.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < int(b->parts.size())) return b->parts[size_t(childIndex)];
    return b->parts.front();
}

bool PhysicsWorld::Impl::BodyIsDynamic(const ColliderRec& r) const {
    return r.owner && r.owner->body && !r.owner->kinematic;
}

void PhysicsWorld::Impl::KeepVelocitiesBeforeStep() {
    for (auto& b : bodies) {
        if (!b->body) continue;
        b->linearBefore = b->body->getLinearVelocity();
        b->angularBefore = b->body->getAngularVelocity();
    }
}

Vec3 PhysicsWorld::Impl::VelocityBeforeStep(const ColliderRec& r, Vec3 point) const {
    if (!r.owner || !r.owner->body) return Vec3(0.0f);
    const BodyRec& b = *r.owner;
    return FromBt(b.linearBefore + b.angularBefore.cross(ToBt(point) - b.body->getCenterOfMassPosition()));
}

void PhysicsWorld::Impl::CollectContacts(std::vector<ContactPair>& out) {
    out.clear();
    // An object of one collider names the same collider at every point of a manifold.
    auto single = [](const btCollisionObject* o) {
        return o->getUserIndex() != kBodyObject || static_cast<const BodyRec*>(o->getUserPointer())->parts.size() <= 1;
    };
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const bool onePair = single(m->getBody0()) && single(m->getBody1());
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderRec* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || (!c0->owner && !c1->owner)) {
                if (onePair) break;  // every point names the same colliders
                continue;
            }
            const bool trigger = c0->builtTrigger || c1->builtTrigger;
            if (!trigger && !BodyIsDynamic(*c0) && !BodyIsDynamic(*c1)) {
                if (onePair) break;
                continue;
            }
            if (pt.getDistance() > (trigger ? btScalar(0) : btScalar(settings.contactOffset))) continue;
            ContactPair p;
            p.trigger = trigger;
            p.point = FromBt(pt.getPositionWorldOnB());
            p.normal = FromBt(pt.m_normalWorldOnB);  // from body 1 toward body 0
            p.a = c0->serial;
            p.b = c1->serial;
            if (p.a > p.b) {
                std::swap(p.a, p.b);
                p.normal = -p.normal;
            }
            // The first point of a pair stands for it; the points of one manifold mostly name one pair.
            if (out.empty() || !out.back().SameAs(p)) out.push_back(p);
            if (onePair) break;
        }
    }
    // Manifolds keep their order from step to step, so the pairs mostly come sorted already.
    if (!std::is_sorted(out.begin(), out.end())) std::stable_sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](auto& x, auto& y) { return x.SameAs(y); }), out.end());
}

void PhysicsWorld::Impl::DispatchEvents() {
    CollectContacts(scratch);
    std::vector<ContactPair> exits, enters, stays;
    size_t i = 0, j = 0;
    while (i < touching.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < touching.size() && touching[i] < scratch[j])) {
            if (touching[i].announced) exits.push_back(touching[i]);
            ++i;
        } else if (i == touching.size() || scratch[j] < touching[i]) {
            enters.push_back(scratch[j]);
            if (scratch[j].trigger) stays.push_back(scratch[j]);
            ++j;
        } else {
            scratch[j].announced = touching[i].announced;
            if (!scratch[j].announced) enters.push_back(scratch[j]);
            if (scratch[j].trigger) stays.push_back(scratch[j]);
            ++i;
            ++j;
        }
    }
    touching.swap(scratch);
    for (auto& p : exits) SendPair(p, 2);
    for (auto& p : enters) {
        auto it = std::lower_bound(touching.begin(), touching.end(), p);
        if (it == touching.end() || !it->SameAs(p)) continue;  // gone during an earlier event
        it->announced = true;
        SendPair(p, 0);
    }
    for (auto& p : stays) {
        auto it = std::lower_bound(touching.begin(), touching.end(), p);
        if (it != touching.end() && it->SameAs(p) && it->announced) SendPair(p, 1);
    }
}

void PhysicsWorld::Impl::SendPair(const ContactPair& p, int phase) {
    // Records are looked up again before every call: a handler may switch colliders off.
    auto side = [&](uint64_t serial) -> ColliderRec* {
        auto it = colliderBySerial.find(serial);
        return it == colliderBySerial.end() || it->second->life.expired() ? nullptr : it->second;
    };
    auto targetsOf = [](ColliderRec& r) {
        std::vector<GameObject*> objs{&r.collider->gameObject()};
        if (r.owner && !r.owner->life.expired() && &r.owner->rb->gameObject() != objs[0])
            objs.push_back(&r.owner->rb->gameObject());
        return objs;
    };
    for (int s = 0; s < 2; ++s) {
        ColliderRec* self = side(s == 0 ? p.a : p.b);
        ColliderRec* other = side(s == 0 ? p.b : p.a);
        if (!self || !other) return;
        Runtime* rt = self->collider->gameObject().runtime();
        if (!rt) return;
        Collider& otherCollider = *other->collider;
        Collision info;
        if (!p.trigger) {
            info.otherCollider = &otherCollider;
            info.other = other->owner ? &other->owner->rb->gameObject() : &otherCollider.gameObject();
            info.point = p.point;
            info.normal = s == 0 ? p.normal : -p.normal;
            info.relativeVelocity = VelocityBeforeStep(*self, p.point) - VelocityBeforeStep(*other, p.point);
        }
        WeakLife otherLife = other->life;
        for (GameObject* obj : targetsOf(*self)) {
            if (otherLife.expired()) return;
            if (p.trigger)
                rt->SendTrigger(*obj, otherCollider, phase);
            else
                rt->SendCollision(*obj, info, phase == 0);
        }
    }
}

void PhysicsWorld::Impl::DropPairsOf(uint64_t serial) {
    std::vector<ContactPair> gone;
    auto involved = [&](const ContactPair& p) { return p.a == serial || p.b == serial; };
    for (auto& p : touching)
        if (involved(p) && p.announced) gone.push_back(p);
    touching.erase(std::remove_if(touching.begin(), touching.end(), involved), touching.end());
    for (auto& p : gone) SendPair(p, 2);
}

}  // namespace eng
