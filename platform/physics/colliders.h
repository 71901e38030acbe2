#pragma once
// Collider components: the shapes of rigid bodies, static obstacles, ground and
// trigger volumes. A collider uses its object's layer. Colliders on an object with
// a rigid body, or on its children, are parts of that body; any other is static.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/noticed.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;

/// World-space axis-aligned box.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
};

/// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
    enum Kind { Box, Sphere, Capsule, Cylinder, Plane };
    Kind kind = Box;
    Vec3 size{1.0f};      ///< box edge lengths
    float radius = 0.5f;  ///< sphere, capsule, cylinder
    float height = 1.0f;  ///< capsule (caps included), cylinder
    int axis = 1;         ///< capsule or cylinder axis: 0 x, 1 y, 2 z
    Vec3 offset{0.0f};    ///< added to the collider's centre
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// Triggers report overlaps (enter, stay, exit) and push nothing.
    Noticed<bool> isTrigger = false;
    /// Shape centre in the object's local space.
    Noticed<Vec3> center = Vec3(0.0f);

    void Bind(FieldVisitor& f) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    /// The body this collider is part of, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// World bounds as last seen by the physics world (empty before its first step).
    Bounds bounds() const;
    /// The shape, local to the object, unscaled.
    virtual ColliderShape Shape() const = 0;

    // Used by the physics world.
    uint64_t serial() const { return serial_; }
    void DetachFromWorld() { world_ = nullptr; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
};

namespace detail {
/// A reference to any collider: the first one on the object.
template <>
struct RefTraits<Collider> {
    static const char* Name() { return "Collider"; }
    static Collider* Find(GameObject& o);
    static WeakLife Life(const Collider& c) { return c.Life(); }
};
}  // namespace detail

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    /// Edge lengths in local units.
    Noticed<Vec3> size = Vec3(1.0f);
    void Bind(FieldVisitor& f) override;
    ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    Noticed<float> radius = 0.5f;
    void Bind(FieldVisitor& f) override;
    ColliderShape Shape() const override;
};

class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider)
public:
    Noticed<float> radius = 0.5f;
    /// Full length including both caps; at least 2 × radius.
    Noticed<float> height = 2.0f;
    /// Long axis: 0 x, 1 y, 2 z.
    Noticed<int> direction = 1;
    void Bind(FieldVisitor& f) override;
    ColliderShape Shape() const override;
};

class CylinderCollider : public Collider {
    ENG_COMPONENT(CylinderCollider)
public:
    Noticed<float> radius = 0.5f;
    Noticed<float> height = 1.0f;
    /// Axis: 0 x, 1 y, 2 z.
    Noticed<int> axis = 1;
    void Bind(FieldVisitor& f) override;
    ColliderShape Shape() const override;
};

/// Static ground: an endless plane through the object with the object's up as normal,
/// or, with `infinitePlane` off, a box of `size` whose top face is at the object.
class GroundCollider : public Collider {
    ENG_COMPONENT(GroundCollider)
public:
    Noticed<bool> infinitePlane = true;
    Noticed<Vec3> size = Vec3(1000.0f, 1.0f, 1000.0f);
    void Bind(FieldVisitor& f) override;
    ColliderShape Shape() const override;
};

}  // namespace eng
