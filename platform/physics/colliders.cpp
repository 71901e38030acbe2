/*
 * Connects collider components to the physics world and describes their shapes to it. Enabling
 * registers a collider; disabling, destroying or deleting it unregisters it through world_, and
 * nothing happens while that is null. Each Shape() turns the component's fields into a plain
 * ColliderShape, and bounds() reads the result back from the Bullet objects.
 */
#include "platform/physics/colliders.h"

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

namespace detail {
PhysicsWorld* FindWorld(Component& c) {
    PhysicsWorld* w = c.runtime().TryGet<PhysicsWorld>();
    if (!w)
        Log::Warn("physics", std::string(c.TypeName()) + " on '" + c.gameObject().Path() +
                                 "' has no physics world to join (no PhysicsWorld service)");
    return w;
}

// Searches from the object itself up to the root, passing over bodies without a record, so the
// nearest registered body wins.
Rigidbody* RegisteredBodyAbove(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->rec()) return rb;
    return nullptr;
}
}  // namespace detail

// The derived part is already gone here, so Unregister must not call Shape(): that would be a pure
// virtual call. True marks destruction, where OnDisabled passes false.
Collider::~Collider() {
    if (world_) world_->Unregister(*this, true);
}

void Collider::Bind(FieldVisitor& f) {
    f.Field("isTrigger", isTrigger.Edit());
    f.Field("center", center.Edit());
}

void Collider::OnEnabled() {
    if (PhysicsWorld* w = detail::FindWorld(*this)) w->Register(*this);
}

void Collider::OnDisabled() {
    if (world_) world_->Unregister(*this, false);
}

void Collider::OnDestroyed() {
    if (world_) world_->Unregister(*this, true);
}

Collider* detail::RefTraits<Collider>::Find(GameObject& o) { return o.GetComponent<Collider>(); }

Rigidbody* Collider::attachedRigidbody() const { return detail::RegisteredBodyAbove(gameObject()); }

Bounds Collider::bounds() const {
    if (!world_) return {};
    detail::ColliderRec* r = world_->impl().Find(*this);
    if (!r) return {};
    btVector3 lo, hi;
    // A collider with its own collision object is measured directly; one that is part of a body is
    // a child of the body's compound shape.
    if (r->object) {
        r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), lo, hi);
    } else if (r->owner && r->owner->body && r->childIndex >= 0 &&
               r->childIndex < r->owner->compound->getNumChildShapes()) {
        // The child's transform is relative to the body, so the body's world transform is applied
        // on the left.
        btTransform t = r->owner->body->getWorldTransform() * r->owner->compound->getChildTransform(r->childIndex);
        r->owner->compound->getChildShape(r->childIndex)->getAabb(t, lo, hi);
    } else {
        return {};
    }
    // Corners (0,0,0) and (2,4,2) give centre (1,2,1) and size (2,4,2).
    return {detail::FromBt((lo + hi) * 0.5), detail::FromBt(hi - lo)};
}

void BoxCollider::Bind(FieldVisitor& f) {
    Collider::Bind(f);
    f.Field("size", size.Edit());
}

// Fields this kind does not use keep their defaults here and in the other Shape() methods, so they
// cannot make two shapes compare unequal.
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Box;
    s.size = size;
    return s;
}

void SphereCollider::Bind(FieldVisitor& f) {
    Collider::Bind(f);
    f.Field("radius", radius.Edit());
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Sphere;
    s.radius = radius;
    return s;
}

void CapsuleCollider::Bind(FieldVisitor& f) {
    Collider::Bind(f);
    f.Field("radius", radius.Edit());
    f.Field("height", height.Edit());
    f.Field("direction", direction.Edit());
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.radius = radius;
    s.height = height;
    // Keeps the axis index within x, y, z; a direction of 5 becomes 2.
    s.axis = ClampInt(direction, 0, 2);
    return s;
}

void CylinderCollider::Bind(FieldVisitor& f) {
    Collider::Bind(f);
    f.Field("radius", radius.Edit());
    f.Field("height", height.Edit());
    f.Field("axis", axis.Edit());
}

ColliderShape CylinderCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Cylinder;
    s.radius = radius;
    s.height = height;
    s.axis = ClampInt(axis, 0, 2);
    return s;
}

void GroundCollider::Bind(FieldVisitor& f) {
    Collider::Bind(f);
    f.Field("infinitePlane", infinitePlane.Edit());
    f.Field("size", size.Edit());
}

ColliderShape GroundCollider::Shape() const {
    ColliderShape s;
    // The plane ignores size.
    if (infinitePlane) {
        s.kind = ColliderShape::Plane;
        return s;
    }
    s.kind = ColliderShape::Box;
    s.size = size;
    // With size.y = 1 the offset is -0.5, so the box spans -1 to 0 in local y, before center is
    // added.
    s.offset = Vec3(0.0f, -0.5f * size->y, 0.0f);  // top face at the object
    return s;
}

}  // namespace eng
