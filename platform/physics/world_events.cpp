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
    // A resting body keeps the velocities it had when it came to rest, unless woken since the
    // check; only joints and wheels wake bodies before the step.
    if (joints.empty() && wheeled.empty()) {
        for (BodyRec* b : awake) {
            if (!b->body) continue;
            b->linearBefore = b->body->getLinearVelocity();
            b->angularBefore = b->body->getAngularVelocity();
        }
        return;
    }
    for (auto& b : bodies) {
        if (!b->body) continue;
        if (b->resting && !b->body->isActive()) continue;
        b->linearBefore = b->body->getLinearVelocity();
        b->angularBefore = b->body->getAngularVelocity();
    }
}

Vec3 PhysicsWorld::Impl::VelocityBeforeStep(const ColliderRec& r, Vec3 point) const {
    if (!r.owner || !r.owner->body) return Vec3(0.0f);
    const BodyRec& b = *r.owner;
    return FromBt(b.linearBefore + b.angularBefore.cross(ToBt(point) - b.body->getCenterOfMassPosition()));
}

namespace {

// Neither awake now nor before the step (user index 3 is set before it): Bullet left its
// manifolds with other such objects alone.
bool Still(const btCollisionObject* o) { return !o->isActive() && o->getUserIndex3() == 0; }

// Merges the sorted `add` into the sorted `into`, in place from the back.
void MergeInto(std::vector<ContactPair>& into, const std::vector<ContactPair>& add) {
    size_t i = into.size(), k = add.size();
    into.resize(i + k);
    for (size_t w = into.size(); k > 0;) {
        if (i > 0 && add[k - 1] < into[i - 1])
            into[--w] = into[--i];
        else
            into[--w] = add[--k];
    }
}

}  // namespace

// The pairs of every manifold not between two still objects (of every manifold when `full`),
// sorted, one entry a collider pair.
void PhysicsWorld::Impl::CollectContacts(std::vector<ContactPair>& out, bool full) {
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
        if (!full && Still(m->getBody0()) && Still(m->getBody1())) continue;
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
            p.o0 = m->getBody0();
            p.o1 = m->getBody1();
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

// Splits the last step's pairs: those of two still objects stay in `stillPairs` as they are
// (their trigger pairs in `stillStays`); the rest, to be compared with the manifolds, go to
// `before`, sorted.
void PhysicsWorld::Impl::SortPairsForStep(bool full) {
    before.clear();
    nowStill.clear();
    const bool look = stillChanged;
    stillChanged = false;
    if (full) {
        before.swap(livePairs);
        MergeInto(before, stillPairs);
        stillPairs.clear();
        stillStays.clear();
        return;
    }
    if (look) stillStays.clear();
    size_t w = 0;
    for (size_t i = 0; look && i < stillPairs.size(); ++i) {
        const ContactPair& p = stillPairs[i];
        if (!Still(p.o0) || !Still(p.o1)) {
            before.push_back(p);
            continue;
        }
        if (p.trigger) stillStays.push_back(p);
        if (w != i) stillPairs[w] = p;
        ++w;
    }
    if (look) stillPairs.resize(w);
    size_t live = before.size();
    for (const ContactPair& p : livePairs) {
        if (Still(p.o0) && Still(p.o1))
            nowStill.push_back(p);
        else
            before.push_back(p);
    }
    std::inplace_merge(before.begin(), before.begin() + ptrdiff_t(live), before.end());
    if (nowStill.empty()) return;
    for (const ContactPair& p : nowStill)
        if (p.trigger) stillStays.push_back(p);
    std::sort(stillStays.begin(), stillStays.end());
    MergeInto(stillPairs, nowStill);
}

void PhysicsWorld::Impl::DispatchEvents() {
    const bool full = contactsFull;
    contactsFull = false;
    // Every body rested through the step and every collider's own object is still: each manifold
    // is between two still objects, which the collection passes by, and it finds nothing.
    const bool allStill = !full && awake.empty() && !ownAwake && !stillChanged;
    SortPairsForStep(full);
    if (allStill)
        scratch.clear();
    else
        CollectContacts(scratch, full);
    exits.clear();
    enters.clear();
    stays.clear();
    size_t i = 0, j = 0;
    while (i < before.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < before.size() && before[i] < scratch[j])) {
            if (before[i].announced) exits.push_back(before[i]);
            ++i;
        } else if (i == before.size() || scratch[j] < before[i]) {
            enters.push_back(scratch[j]);
            if (scratch[j].trigger) stays.push_back(scratch[j]);
            ++j;
        } else {
            scratch[j].announced = before[i].announced;
            if (!scratch[j].announced) enters.push_back(scratch[j]);
            if (scratch[j].trigger) stays.push_back(scratch[j]);
            ++i;
            ++j;
        }
    }
    livePairs.swap(scratch);
    if (!stillStays.empty()) MergeInto(stays, stillStays);
    for (auto& p : exits) SendPair(p, 2);
    // Looked up again before each call: a handler may have ended pairs since.
    auto find = [](std::vector<ContactPair>& v, const ContactPair& p) -> ContactPair* {
        auto it = std::lower_bound(v.begin(), v.end(), p);
        return it == v.end() || !it->SameAs(p) ? nullptr : &*it;
    };
    for (auto& p : enters) {
        ContactPair* now = find(livePairs, p);
        if (!now) continue;  // gone during an earlier event
        now->announced = true;
        SendPair(p, 0);
    }
    for (auto& p : stays) {
        ContactPair* now = find(livePairs, p);
        if (!now) now = find(stillPairs, p);
        if (now && now->announced) SendPair(p, 1);
    }
}

void PhysicsWorld::Impl::SendPair(const ContactPair& p, int phase) {
    // Records are looked up again before every call: a handler may switch colliders off.
    auto side = [&](uint64_t serial) -> ColliderRec* {
        auto it = colliderBySerial.find(serial);
        return it == colliderBySerial.end() || it->second->life.expired() ? nullptr : it->second;
    };
    struct Targets {
        GameObject* objs[2];
        int count = 1;
        GameObject** begin() { return objs; }
        GameObject** end() { return objs + count; }
    };
    auto targetsOf = [](ColliderRec& r) {
        Targets t{{&r.collider->gameObject(), nullptr}};
        if (r.owner && !r.owner->life.expired() && &r.owner->rb->gameObject() != t.objs[0])
            t.objs[t.count++] = &r.owner->rb->gameObject();
        return t;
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
    for (auto* list : {&stillPairs, &livePairs}) {
        for (auto& p : *list)
            if (involved(p) && p.announced) gone.push_back(p);
        list->erase(std::remove_if(list->begin(), list->end(), involved), list->end());
    }
    // In pair order, as one list gave them.
    std::sort(gone.begin(), gone.end());
    for (auto& p : gone) SendPair(p, 2);
}

}  // namespace eng
