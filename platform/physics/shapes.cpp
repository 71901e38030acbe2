// Bullet shapes for the collider shapes, scaled by their objects.

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace eng::detail {

namespace {
// Mirrored objects have negative scale, which would otherwise produce negative sizes.
Vec3 AbsScale(Vec3 s) { return glm::abs(s); }
}  // namespace

float ColliderVolume(const ColliderShape& s, Vec3 scale) {
    Vec3 a = AbsScale(scale);
    switch (s.kind) {
        case ColliderShape::Box:
            return s.size.x * s.size.y * s.size.z * a.x * a.y * a.z;
        case ColliderShape::Sphere:
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 at
            // scale (1, 2, 1) counts as radius 1, volume about 4.19.
            return 4.18879f * std::pow(s.radius * std::max({a.x, a.y, a.z}), 3.0f);
        default:
            return kPi * s.radius * s.radius * s.height * a.x * a.y * a.z;
    }
}

std::unique_ptr<btCollisionShape> MakeColliderShape(const ColliderShape& s, Vec3 scale) {
    Vec3 a = AbsScale(scale);
    // Clamped because the axis indexes vectors below.
    const int ax = ClampInt(s.axis, 0, 2);
    // Radius scale comes from the larger of the two axes across the shape: for axis 1 and scale
    // (2, 3, 1) it is 2, while the height uses 3.
    float across = ax == 0 ? std::max(a.y, a.z) : ax == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    std::unique_ptr<btCollisionShape> out;
    switch (s.kind) {
        case ColliderShape::Box: {
            // Bullet takes half extents; the floor keeps a flat or zero-sized box from collapsing.
            btVector3 half = ToBt(glm::max(glm::abs(s.size) * a * 0.5f, Vec3(1e-4f)));
            out = std::make_unique<btBoxShape>(half);
            // The margin shrinks with thin boxes so it cannot swallow them: a smallest half extent
            // of 0.1 gives 0.02, and from 0.2 upwards it stays at 0.04.
            out->setMargin(std::min(btScalar(0.04), half.minAxis() * btScalar(0.2)));
            break;
        }
        case ColliderShape::Sphere:
            out = std::make_unique<btSphereShape>(std::max(1e-4f, s.radius * std::max({a.x, a.y, a.z})));
            break;
        case ColliderShape::Capsule: {
            float r = std::max(1e-4f, s.radius * across);
            // Bullet's capsule height excludes the round caps, so height 2 with radius 0.5 leaves
            // 1. A capsule shorter than its caps becomes a sphere.
            float h = std::max(0.0f, s.height * a[ax] - 2 * r);
            if (ax == 0)
                out = std::make_unique<btCapsuleShapeX>(r, h);
            else if (ax == 1)
                out = std::make_unique<btCapsuleShape>(r, h);
            else
                out = std::make_unique<btCapsuleShapeZ>(r, h);
            break;
        }
        case ColliderShape::Cylinder: {
            float r = std::max(1e-4f, s.radius * across);
            float hh = std::max(1e-4f, s.height * a[ax] * 0.5f);
            btVector3 half(r, r, r);
            // The radius fills the two axes across, and half the height goes along the chosen one.
            half[ax] = hh;
            if (ax == 0)
                out = std::make_unique<btCylinderShapeX>(half);
            else if (ax == 1)
                out = std::make_unique<btCylinderShape>(half);
            else
                out = std::make_unique<btCylinderShapeZ>(half);
            out->setMargin(std::min(btScalar(0.04), half.minAxis() * btScalar(0.2)));
            break;
        }
        case ColliderShape::Plane:
            // The plane faces up through the local origin and ignores both size and scale.
            out = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            break;
    }
    return out;
}

}  // namespace eng::detail
