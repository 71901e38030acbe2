#pragma once
// Rigid bodies. A body takes the colliders of its object and of its children as
// parts; the physics world writes its pose back to the object after each step.

#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/noticed.h"

namespace eng {

class PhysicsWorld;
namespace detail {
struct BodyRec;
}

/// Flags of `Rigidbody::constraints`; world axes. Values as in scene files.
namespace rigidbody_constraints {
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
}  // namespace rigidbody_constraints
using rigidbody_constraints::RigidbodyConstraints;

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
    Force,           ///< newtons (N·m), over the physics step, mass counts
    Acceleration,    ///< m/s² (rad/s²), over the physics step, mass ignored
    Impulse,         ///< N·s at once, mass counts
    VelocityChange,  ///< m/s at once, mass ignored
};

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    // The settings below, `mass` to `maxAngularVelocity`, are compared as one block by the
    // physics world to notice changes to a resting body: keep them together, in this order.

    /// Kilograms; zero or below is refused with a log line and taken as 1.
    Noticed<float> mass = 1.0f;
    /// Linear damping per second (0: none); velocity shrinks by 1 / (1 + drag·dt) each step.
    Noticed<float> drag = 0.0f;
    /// Angular damping per second, as `drag`.
    Noticed<float> angularDrag = 0.05f;
    /// Centre of mass in the object's local space. Computed from the colliders until set.
    Noticed<Vec3> centerOfMass = Vec3(0.0f);
    Noticed<bool> automaticCenterOfMass = true;
    Noticed<bool> useGravity = true;
    /// A kinematic body is moved by code (transform, MovePosition) and pushes others.
    Noticed<bool> isKinematic = false;
    /// RigidbodyConstraints flags.
    Noticed<int> constraints = RigidbodyConstraints::None;
    /// Solver iterations wanted by this body; the world uses the largest asked (0: world's).
    Noticed<int> solverIterations = 0;
    /// Angular speed cap, rad/s.
    Noticed<float> maxAngularVelocity = 7.0f;

    void Bind(FieldVisitor& f) override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    /// Linear velocity of the centre of mass, m/s (world).
    Vec3 velocity() const;
    /// Sets the velocity, m/s; a non-finite value is refused with a log line.
    void SetVelocity(Vec3 v);
    /// Angular velocity, rad/s (world).
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// Sets the centre of mass (local) and turns automatic placement off.
    void SetCenterOfMass(Vec3 local);
    /// World position of the centre of mass.
    Vec3 worldCenterOfMass() const;
    /// Velocity of a world point moving with the body, m/s.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    /// Force (world) at the centre of mass; see ForceMode for units.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Force in the body's own axes.
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Torque (world), N·m for Force.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Force (world) at a world point: pushes and turns.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    /// Kinematic bodies: position reached at the next physics step (world).
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    /// Pose of the body's object (world).
    Vec3 position() const;
    Quat rotation() const;

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // Used by the physics world.
    detail::BodyRec* rec() const { return rec_; }
    void DetachFromWorld();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
    // Kept until the world has built the body.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace eng
