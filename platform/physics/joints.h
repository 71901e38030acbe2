#pragma once
// Joints between the body on this object and a connected body (or the world when
// none is set). A joint goes when its connected body is destroyed.

#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace detail {
struct JointRec;
}

/// Hinge motor: target speed in degrees per second, force (torque) limit in N·m.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    /// On: the motor only drives, it never brakes the hinge.
    bool freeSpin = false;
    void Bind(FieldVisitor& f);
};

/// Hinge angle limits, degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    void Bind(FieldVisitor& f);
};

/// A limit: distance (linear) or degrees (angular); bounciness 0..1.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
    void Bind(FieldVisitor& f);
};

namespace configurable_joint_motion {
enum ConfigurableJointMotion : int { Locked = 0, Limited = 1, Free = 2 };
}
using configurable_joint_motion::ConfigurableJointMotion;

class Joint : public Component {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    /// Joint point in this object's local space.
    Vec3 anchor{0.0f};
    /// Main axis in this object's local space.
    Vec3 axis{1.0f, 0.0f, 0.0f};
    /// Joint point in the connected body's local space (world space without a connected body).
    Vec3 connectedAnchor{0.0f};
    /// On: `connectedAnchor` follows `anchor` so the joint starts where the bodies stand.
    bool autoConfigureConnectedAnchor = true;
    /// Pairs joined by this joint collide with each other.
    bool enableCollision = false;

    void Bind(FieldVisitor& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Used by the physics world.
    detail::JointRec* rec() const { return rec_; }
    void DetachFromWorld();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    detail::JointRec* rec_ = nullptr;
};

/// Turns about `axis` through `anchor`, with an optional motor and limits.
class HingeJoint : public Joint {
    ENG_COMPONENT(HingeJoint)
public:
    JointMotor motor;
    bool useMotor = false;
    JointLimits limits;
    bool useLimits = false;

    void Bind(FieldVisitor& f) override;
    /// Current angle of the hinge, degrees, relative to where it started.
    float angle() const;
    /// Current hinge speed, degrees per second.
    float velocity() const;
};

/// Six motions, each locked, limited or free. Linear limits are ±`linearLimit.limit` about
/// the connected anchor, in the joint's axes; angular limits in degrees. A limited linear
/// motion behaves as a rope: the limit may change every step, a taut load moves with it,
/// and a limit set shorter reels in no faster than PhysicsSettings::maxRopeSpeed.
class ConfigurableJoint : public Joint {
    ENG_COMPONENT(ConfigurableJoint)
public:
    /// Second axis of the joint frame (local); the third is their cross product.
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    int xMotion = ConfigurableJointMotion::Free;
    int yMotion = ConfigurableJointMotion::Free;
    int zMotion = ConfigurableJointMotion::Free;
    int angularXMotion = ConfigurableJointMotion::Free;
    int angularYMotion = ConfigurableJointMotion::Free;
    int angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;

    void Bind(FieldVisitor& f) override;
};

/// Adds a force and torque to the body on this object every physics step.
class ConstantForce : public Component {
    ENG_COMPONENT(ConstantForce)
public:
    /// N, world axes.
    Vec3 force{0.0f};
    /// N, the body's axes.
    Vec3 relativeForce{0.0f};
    /// N·m, world axes.
    Vec3 torque{0.0f};
    /// N·m, the body's axes.
    Vec3 relativeTorque{0.0f};

    void Bind(FieldVisitor& f) override;
    void OnPhysicsStep() override;
};

}  // namespace eng
