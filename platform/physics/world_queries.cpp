// Ray casts with a layer mask, and the broadphase filter that applies the layer
// collision matrix.

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

namespace {

// An infinite maxDistance is cut to this length in RayEnds, so no hit farther than 100000 units
// from the origin is reported.
constexpr float kLongestRay = 1e5f;  // Bullet needs a finite end point

// The user index must be checked before the cast, since it alone says which record the user
// pointer holds. Null means a static collider with no body above it, or an object with neither
// index.
BodyRec* OwnerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<BodyRec*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer())->owner;
    return nullptr;
}

// Bullet asks this when it makes a pair, not on each step, so a changed layer counts only once
// Refilter has given the object a new proxy.
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::Impl& w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        BodyRec* b0 = OwnerOf(o0);
        BodyRec* b1 = OwnerOf(o1);
        if (!b0 && !b1) return false;  // static against static: nothing to simulate or report
        if (b0 == b1) return false;    // a body's triggers against its own shape
        // Two solid shapes of which neither moves under physics (static or kinematic): no response and no
        // event, so no narrow phase either. A trigger on either side still pairs.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() && o0->hasContactResponse() &&
            o1->hasContactResponse())
            return false;
        // Only the bit for the second layer in the first layer's row is read. Both rows must
        // agree, or the answer would depend on the order of the proxies. Layers must lie in 0..31
        // for the index and the shift.
        return w_.LayersCollide(w_.LayerOfObject(o0), w_.LayerOfObject(o1));
    }

private:
    const PhysicsWorld::Impl& w_;
};

// Collects hits that pass the layer mask (and the trigger rule), closest or all.
class MaskedRay : public btCollisionWorld::RayResultCallback {
public:
    // The mask becomes unsigned so that -1 selects all 32 layers and bit 31 can be tested like the
    // others.
    MaskedRay(const PhysicsWorld::Impl& w, btVector3 from, btVector3 to, int mask, bool all)
        : w_(w), from_(from), to_(to), mask_(uint32_t(mask)), all_(all) {}

    // Planes are answered here, exactly; everything else goes on to Bullet's narrow phase.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btScalar t;
        btVector3 n;
        if (!RayHitsPlane(*o, from_, to_, t, n)) return true;
        btCollisionWorld::LocalRayResult r(o, nullptr, n, t);
        // The plane goes through the same mask, trigger and nearest-hit rules as Bullet's own
        // hits. The cast is needed because this callback is const while recording a hit is not.
        const_cast<MaskedRay*>(this)->addSingleResult(r, true);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child index in the triangle index, which lets
        // ColliderOf find the part that was hit; -1 means no shape information came with the hit.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* c = w_.ColliderOf(r.m_collisionObject, child);
        // A rejected hit leaves the closest fraction as it was, so it does not hide what lies
        // behind it. The layer is that of the collider's own object, whereas the broadphase filter
        // gives a compound part its body's layer.
        if (!c || (mask_ & (1u << c->collider->gameObject().layer())) == 0) return m_closestHitFraction;
        if (c->builtTrigger && !w_.settings.queriesHitTriggers) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Hit h{r.m_hitFraction, c, n};
        if (all_) {  // one hit per collider, its nearest (a plane answers once per triangle)
            auto same = std::find_if(hits.begin(), hits.end(), [&](const Hit& o) { return o.collider == c; });
            if (same == hits.end())
                hits.push_back(h);
            else if (h.fraction < same->fraction)
                *same = h;
            // The fraction is not lowered here, so Bullet keeps looking beyond this hit.
            return m_closestHitFraction;
        }
        // Planes arrive without a check against the hit already held, so a farther one can come
        // later: with a box held at 0.3, a plane at 0.6 must not replace it.
        if (hits.empty() || r.m_hitFraction < hits[0].fraction) hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }

    struct Hit {
        btScalar fraction;
        ColliderRec* collider;
        btVector3 normal;
    };
    std::vector<Hit> hits;

    RaycastHit ToHit(const Hit& h) const {
        RaycastHit out;
        out.point = FromBt(from_.lerp(to_, h.fraction));
        out.normal = Normalize(FromBt(h.normal));
        // The fraction runs along the whole segment: 0.25 of a 20 unit ray is a distance of 5.
        out.distance = float((to_ - from_).length() * h.fraction);
        out.collider = h.collider->collider;
        out.rigidbody = h.collider->owner ? h.collider->owner->rb : nullptr;
        return out;
    }

private:
    const PhysicsWorld::Impl& w_;
    btVector3 from_, to_;
    uint32_t mask_;
    bool all_;
};

// Dividing by the length makes maxDistance count in world units whatever the direction's size:
// direction (0, 0, 2) with maxDistance 10 ends 10 units away.
bool RayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to) {
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!IsFinite(origin) || !IsFinite(direction) || len < 1e-9f || !(maxDistance > 0)) return false;
    from = ToBt(origin);
    to = ToBt(origin + direction / len * std::min(maxDistance, kLongestRay));
    return true;
}

}  // namespace

namespace detail {
bool RayHitsPlane(const btCollisionObject& obj, const btVector3& from, const btVector3& to, btScalar& fraction,
                  btVector3& normal) {
    if (obj.getCollisionShape()->getShapeType() != STATIC_PLANE_PROXYTYPE) return false;
    const auto& plane = *static_cast<const btStaticPlaneShape*>(obj.getCollisionShape());
    const btTransform& t = obj.getWorldTransform();
    btVector3 n = t.getBasis() * plane.getPlaneNormal();
    btVector3 onPlane = t * (plane.getPlaneNormal() * plane.getPlaneConstant());
    // Signed distances of the two ends from the plane. With a = 3 and b = -1 the ray crosses at 3
    // / (3 + 1) = 0.75.
    btScalar a = n.dot(from - onPlane), b = n.dot(to - onPlane);
    // An end exactly on the plane counts as behind it, so a ray from the surface into the back (a
    // = 0, b = -2) misses. Differing signs also keep the divisor below from being zero.
    if ((a > 0) == (b > 0) || a == b) return false;  // both ends on one side
    fraction = a / (a - b);
    normal = a > 0 ? n : -n;
    return true;
}
}  // namespace detail

// The filter refers to this Impl and reads its current masks and layers at each call, so it must
// not outlive it.
std::unique_ptr<btOverlapFilterCallback> PhysicsWorld::Impl::MakeFilter() {
    return std::make_unique<LayerFilter>(*this);
}

// These are the layers last recorded by the sync code, not read from the game objects.
int PhysicsWorld::Impl::LayerOfObject(const btCollisionObject* o) const {
    if (o->getUserIndex() == kBodyObject) return static_cast<BodyRec*>(o->getUserPointer())->layer;
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer())->layer;
    return 0;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    btVector3 from, to;
    if (!RayEnds(origin, direction, maxDistance, from, to)) return false;
    // Owners, shapes and layers are brought up to date before the cast, but PushPoses is left out:
    // a move by code alone waits for a sync that pushes poses.
    impl_->Sync(false);
    MaskedRay ray(*impl_, from, to, layerMask, false);
    impl_->world->rayTest(from, to, ray);
    if (ray.hits.empty()) return false;
    hit = ray.ToHit(ray.hits[0]);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    if (!RayEnds(origin, direction, maxDistance, from, to)) return out;
    impl_->Sync(false);
    MaskedRay ray(*impl_, from, to, layerMask, true);
    impl_->world->rayTest(from, to, ray);
    // Hits arrive in the order Bullet visits the objects, so they are sorted nearest first; equal
    // fractions keep the order they were found in.
    std::stable_sort(ray.hits.begin(), ray.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : ray.hits) out.push_back(ray.ToHit(h));
    return out;
}

}  // namespace eng
