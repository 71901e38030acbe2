#pragma once
// The physics world: a system of the runtime (stepped in the fixed steps) and a
// service (ray casts, gravity, the layer collision matrix).
//
// Each physics step: push poses set by code, run the wheels, step the world,
// write body poses back to their objects, then send trigger and collision events.

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel.h"

namespace eng {

/// A ray's hit; an empty record (all zero, null pointers) on a miss.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// The hit collider's object, or nullptr on a miss.
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

/// World settings a scene or test may change.
struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Constraint solver iterations per step (bodies may ask for more).
    int solverIterations = 20;
    /// Friction solver iterations over the wheels of one body.
    int wheelIterations = 8;
    /// A body slower than these (m/s, rad/s) for 2 s goes to sleep; bodies with wheels never do.
    float sleepLinearSpeed = 0.05f;
    float sleepAngularSpeed = 0.05f;
    /// Ray casts hit trigger colliders.
    bool queriesHitTriggers = true;
    /// Contact points within this distance count as touching for collision events, m.
    float contactOffset = 0.01f;
    /// Share of a joint limit's error corrected per step, 0..1. Higher is stiffer but goes
    /// unstable on a hook whose rope anchor sits far from its centre of mass.
    float jointLimitStiffness = 0.2f;
    /// A taut rope whose limit changes moves its load at the rope's speed, plus at most this
    /// much (m/s) to make up a lag or an overshoot.
    float ropeCatchUpSpeed = 1.0f;
    /// Fastest a joint's linear limit shortens, m/s, like a winch: a limit set much shorter
    /// at once reels its load in at this speed instead of snatching it.
    float maxRopeSpeed = 5.0f;
};

class PhysicsWorld : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Joins `rt` as a system and as its PhysicsWorld service; undone when this world goes.
    void Attach(Runtime& rt);

    Vec3 gravity() const;
    /// m/s²; wakes every body.
    void SetGravity(Vec3 g);
    int solverIterations() const;
    /// Constraint solver iterations per step, 1..1000.
    void SetSolverIterations(int n);
    PhysicsSettings& settings();

    /// Closest hit along `direction` (normalised here) within `maxDistance` among colliders whose
    /// layer is in `layerMask`. On a miss `hit` becomes an empty record and false is returned.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~0);
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = ~0);

    /// Layer collision matrix: colliders on layers `a` and `b` (0..31) pass through each other.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // RuntimeSystem
    void PhysicsStep(float fixedDt) override;
    void ObjectRemoved(GameObject& obj) override;

    /// Steps only the underlying world by `dt` seconds: no poses pushed or written back, no
    /// wheels, no events. For measuring what this layer adds.
    void StepSimulationOnly(float dt);
    /// Builds pending bodies and shapes now (done by every step and ray cast anyway).
    void SyncNow();
    /// The last step passed this body by: asleep, and nothing changed on it by code.
    bool PassedBy(const Rigidbody& rb) const;

    // Called by the physics components.
    void Register(Collider& c);
    void Unregister(Collider& c, bool destroyed);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b, bool destroyed);
    void Register(WheelCollider& w);
    void Unregister(WheelCollider& w);
    void Register(Joint& j);
    void Unregister(Joint& j);
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
