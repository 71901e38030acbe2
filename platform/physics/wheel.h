#pragma once
// A ray-cast physics wheel on a child object of a rigid body: suspension spring
// and damper, motor and brake torque, steering, and tyre friction shared out by
// the wheel's load (one friction budget for driving, braking and cornering).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Collider;
class Rigidbody;
class PhysicsWorld;

/// Suspension: spring N/m, damper N·s/m, rest point 0 (fully out) .. 1 (fully in).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
    void Bind(FieldVisitor& f);
};

/// Tyre grip along one direction; 1 is dry asphalt (friction force up to the load).
struct WheelFrictionCurve {
    float stiffness = 1.0f;
    /// Sideways curve: the slip (sideways speed over rolling speed, the tangent of the slip
    /// angle) at which the grip peaks; below it the grip grows with the slip. 0 or less: the
    /// tyre holds sideways up to its grip at any slip. The forward curve does not use it.
    float extremumSlip = 0.15f;
    void Bind(FieldVisitor& f);
};

/// Where and how a wheel touches the ground.
struct WheelHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 forwardDir{0.0f};
    Vec3 sidewaysDir{0.0f};
    float force = 0;         ///< suspension force, N
    float forwardSlip = 0;   ///< m/s along the tyre's forward direction
    float sidewaysSlip = 0;  ///< m/s sideways
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
    ENG_COMPONENT(WheelCollider)
public:
    ~WheelCollider() override;

    float radius = 0.5f;
    /// Suspension travel below `center`, local units.
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    /// Wheel centre at full compression, in the wheel object's local space; may move at run time.
    Vec3 center{0.0f};
    /// kg; spins the wheel up in the air.
    float mass = 20.0f;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    /// N·m; positive drives forward.
    float motorTorque = 0;
    /// N·m; holds the wheel up to this torque, at any speed including rest.
    float brakeTorque = 0;
    /// Degrees about the wheel object's up; positive turns toward +X.
    float steerAngle = 0;
    /// Height above the wheel's lowest point where tyre forces act (0: the contact); lower rolls less.
    float forceAppPointDistance = 0;

    void Bind(FieldVisitor& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    /// Revolutions per minute; negative when rolling backward.
    float rpm() const { return state_.angularVelocity * 60.0f / (2.0f * kPi); }
    bool isGrounded() const { return state_.grounded; }
    /// The ground contact of the last physics step; false (hit untouched) in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// World pose of the wheel: suspension travel, steering and spin included.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// The body the wheel belongs to, or nullptr.
    Rigidbody* attachedRigidbody() const;

    // Written by the physics world each step.
    struct State {
        bool posed = false;  ///< set by the first physics step
        bool grounded = false;
        WheelHit hit;
        float compression = 0;  ///< suspension travel in use, 0 (out) .. suspensionDistance
        float spinDegrees = 0;
        float angularVelocity = 0;                ///< rad/s about the axle
        float gripForward = 0, gripSideways = 0;  ///< last step's tyre impulses, N·s (warm start)
        Vec3 worldCenter{0.0f};                   ///< at the current travel
        Quat worldRotation = QuatIdentity();
    };
    State& state() { return state_; }
    void DetachFromWorld() { world_ = nullptr; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    State state_;
};

}  // namespace eng
