#pragma once
// Inside the physics world: the Bullet objects behind the components. Only the
// physics layer's own sources include this header.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/world.h"

namespace eng::detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
bool IsFinite(Vec3 v);
bool IsFinite(const btTransform& t);

/// Pose of `obj` relative to `ancestor` (position scaled by the frames in between).
struct RelPose {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.0f};
};
RelPose PoseRelativeTo(const GameObject& obj, const GameObject* ancestor);

/// The Bullet shape of a collider shape at an object scale (shapes.cpp).
std::unique_ptr<btCollisionShape> MakeColliderShape(const ColliderShape& s, Vec3 scale);
/// Volume of a collider shape at an object scale, for the automatic centre of mass.
float ColliderVolume(const ColliderShape& s, Vec3 scale);

/// Box pairs with a trigger on one side take a plain overlap test (trigger_boxes.cpp).
void UseTriggerBoxPairs(btCollisionDispatcher& dispatcher);

/// Where a ray from `from` to `to` meets a plane object (fraction 0..1, normal facing the ray);
/// false when `obj` is no plane or the ray misses it.
bool RayHitsPlane(const btCollisionObject& obj, const btVector3& from, const btVector3& to, btScalar& fraction,
                  btVector3& normal);

// userIndex of Bullet objects: what their userPointer is.
enum ObjectKind { kBodyObject = 1, kColliderObject = 2 };

struct BodyRec;

struct ColliderRec {
    // What the per-step check of a resting body reads comes first.
    Collider* collider = nullptr;
    BodyRec* owner = nullptr;  // nearest live body above (compound part unless a trigger)
    bool built = false;
    bool part = false;    // built as a part of its owner's compound
    bool onBody = false;  // a part on the body's own object (not on a child)
    // What the shape was built from.
    bool builtTrigger = false;
    ColliderShape builtShape;
    Vec3 builtCenter{0.0f};
    Vec3 builtScale{1.0f};
    WeakLife life;
    uint64_t serial = 0;
    std::vector<const GameObject*> chain;  // the object and its parents when the owner was found
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;  // own object: static collider or trigger
    bool moving = false;  // a static collider moved by code: treated as kinematic from then on
    int layer = 0;
    btTransform lastPose = btTransform::getIdentity();
    // A root object's local pose when `lastPose` was taken: unchanged means not moved.
    bool rootSeen = false;
    Vec3 seenPos{0.0f}, seenCenter{0.0f};
    Quat seenRot = QuatIdentity();
    RelPose partPose;  // compound part: pose relative to the body's object when built
    int childIndex = -1;
};

struct WheelRec {
    WheelCollider* wheel = nullptr;
    WeakLife life;
    BodyRec* body = nullptr;
    // The wheel's pose relative to its body's object, kept while nothing between them moves:
    // on the body's object itself, or on a child of it whose transform raises `moved`.
    RelPose rel;
    bool moved = true;
    bool chainKnown = false;  // `keepsRel` holds for the scene's structure as it is
    bool keepsRel = false;
    void StopWatching();
};

/// The settings block of a rigid body, `mass` to `maxAngularVelocity`, as bytes.
struct SettingsBlock {
    static const char* Begin(const Rigidbody& rb) { return reinterpret_cast<const char*>(&rb.mass); }
    static size_t Size(const Rigidbody& rb) {
        return size_t(reinterpret_cast<const char*>(&rb.maxAngularVelocity + 1) - Begin(rb));
    }
    static constexpr size_t kMax = 48;
};

struct alignas(64) BodyRec {
    // What the per-step check of a resting body reads comes first, in one cache line.
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;  // the body's object, where `rb` sits
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> parts;  // compound children, in child order
    bool settingsSeen = false;  // `seenSettings` holds the block as it was when last applied
    bool shapeDirty = true;
    bool inWorld = false;
    bool written = false;  // its pose was written back to the object at least once
    // Asleep and unchanged by code since the last step: the per-step passes pass it by.
    bool resting = false;
    bool moved = true;  // raised by the object's transform when its local pose or layer changes
    bool root = false;  // the object has no parent (updated when the scene's structure changes)
    bool useGravity = true, kinematic = false;
    bool onBodyOnly = false;  // every part is on the body's own object (none on a child)
    bool hasWheels = false;   // `wheels` is not empty
    int iterations = 0;       // solver iterations it asked for when last applied
    // What the passes over an awake body read and write each step comes next.
    float maxAngularVelocity = 7.0f;  // as last applied
    Vec3 comFrame{0.0f};              // centre of mass from the object's origin, object axes, world units
    // Pose written back to the object (local), to notice moves by code.
    Vec3 writtenLocalPos{0.0f};
    Quat writtenLocalRot = QuatIdentity();
    bool hasTargetPos = false, hasTargetRot = false;  // kinematic targets below
    // Last state known finite.
    btTransform lastGood = btTransform::getIdentity();
    // Velocity before this step's solve: collisions report the speed of the impact.
    btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0};
    char seenSettings[SettingsBlock::kMax];
    std::vector<WheelRec*> wheels;
    // Applied settings, to notice changes.
    float mass = -1, drag = -1, angularDrag = -1;
    int constraints = -1;
    Vec3 appliedCom{0.0f};
    WeakLife life;
    uint64_t serial = 0;
    int depth = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> partShapes;
    Vec3 com{0.0f};
    int layer = 0;
    Vec3 targetPos{0.0f};
    Quat targetRot = QuatIdentity();
    bool badLogged = false;
};

struct JointRec {
    Joint* joint = nullptr;
    WeakLife life;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool hadConnected = false;
    // Applied frame inputs, to notice changes.
    Vec3 anchor{0.0f}, connectedAnchor{0.0f}, axis{0.0f}, secondary{0.0f};
    Vec3 comA{0.0f}, comB{0.0f};
    btQuaternion basisB = btQuaternion::getIdentity();  // joint axes in body B when built
    bool missingBodyLogged = false;
    // Configurable joint limits as applied.
    std::array<float, 15> applied{};
    bool appliedValid = false;
};

/// A pair of colliders touching (collision) or overlapping (trigger) in one step.
struct ContactPair {
    uint64_t a = 0, b = 0;  // serials; a < b
    bool trigger = false;
    bool announced = false;          // its enter or start event went out
    const btCollisionObject* o0 = nullptr;  // the two Bullet objects of its manifold
    const btCollisionObject* o1 = nullptr;
    Vec3 point{0.0f}, normal{0.0f};  // normal from b toward a
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameAs(const ContactPair& o) const { return a == o.a && b == o.b; }
};

}  // namespace eng::detail

namespace eng {

struct PhysicsWorld::Impl {
    using BodyRec = detail::BodyRec;
    using ColliderRec = detail::ColliderRec;
    using WheelRec = detail::WheelRec;
    using JointRec = detail::JointRec;
    using ContactPair = detail::ContactPair;

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& self;
    Runtime* runtime = nullptr;
    PhysicsSettings settings;
    uint32_t ignoreMask[32] = {};
    float lastDt = 0.02f;

    // Bullet
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    // Records, in registration order.
    uint64_t nextSerial = 1;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<WheelRec>> wheels;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<const Collider*, ColliderRec*> colliderByComp;
    std::unordered_map<uint64_t, ColliderRec*> colliderBySerial;
    std::unordered_map<const GameObject*, BodyRec*> bodyByObject;
    bool ownershipDirty = true;
    bool wheelsDirty = true;
    bool bodyOrderDirty = true;
    std::vector<BodyRec*> bodiesByDepth;

    std::vector<ColliderRec*> ownObjects;  // colliders with a Bullet object of their own
    std::vector<BodyRec*> wheeled;         // bodies with wheels, in body order
    std::vector<BodyRec*> awake;           // bodies not resting this step, in body order
    bool restBroken = false;               // a resting body's colliders changed after the check
    unsigned seenStructure = 0;            // the runtime's structure when ownership was last resolved
    uint64_t seenEdits = 0;                // PhysicsFieldEdits() at the last sync
    bool edits = true;                     // noticed fields were written before this sync

    // Events. The pairs of the last step, sorted, in two lists: pairs of two still objects
    // (asleep, and asleep before the step), whose manifold Bullet left alone, and the others.
    std::vector<ContactPair> stillPairs, livePairs;
    // Reused each step.
    std::vector<ContactPair> scratch, before, nowStill, exits, enters, stays, stillStays;
    // An object left the Bullet world: the pairs kept may name it; every manifold is read again.
    bool contactsFull = true;
    // Some object may have stopped being still since the last step: the still pairs are looked at.
    bool stillChanged = true;
    // A collider's own object was awake before this step (the pose pass says).
    bool ownAwake = true;

    // world_sync.cpp
    void Sync(bool pushPoses);
    bool AtRest(const BodyRec& b, bool edited) const;
    void ResolveOwnership();
    BodyRec* FindOwner(const Collider& c) const;
    void SetOwner(ColliderRec& r, BodyRec* owner);
    void RefreshColliderShapes();
    void BuildOwnObject(ColliderRec& r);
    void RemoveOwnObject(ColliderRec& r);
    void RebuildBody(BodyRec& b);
    void CreateBody(BodyRec& b, btVector3 inertia);
    Vec3 AutomaticCenter(const BodyRec& b) const;
    void AddBody(BodyRec& b);
    void RemoveBody(BodyRec& b);
    void UpdatePartPoses(BodyRec& b);
    void ApplyBodySettings(BodyRec& b);
    void ApplyMassAndKinematic(BodyRec& b);
    void ApplyConstraints(BodyRec& b);
    void UpdateLayers();
    void Refilter(btRigidBody& o);
    void PushPoses();
    void WriteBack();
    void CheckFinite(BodyRec& b);
    btTransform ObjectPoseOf(const ColliderRec& r) const;
    btTransform BodyPoseFromObject(const BodyRec& b, Vec3 pos, Quat rot) const;
    void WakeContacts(btCollisionObject* obj);

    // world_events.cpp
    void CollectContacts(std::vector<ContactPair>& out, bool full);
    void SortPairsForStep(bool full);
    void DispatchEvents();
    void SendPair(const ContactPair& p, int phase);
    void DropPairsOf(uint64_t serial);
    ColliderRec* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    bool BodyIsDynamic(const ColliderRec& r) const;
    void KeepVelocitiesBeforeStep();
    Vec3 VelocityBeforeStep(const ColliderRec& r, Vec3 point) const;

    // world_queries.cpp
    std::unique_ptr<btOverlapFilterCallback> MakeFilter();
    bool LayersCollide(int a, int b) const { return (ignoreMask[a] & (1u << b)) == 0; }
    int LayerOfObject(const btCollisionObject* obj) const;

    // wheel_solver.cpp
    void RunWheels(float dt);
    void ResolveWheelBodies();

    // joint_builder.cpp
    void UpdateJoints(float dt);
    void BuildConstraint(JointRec& j, BodyRec& a, BodyRec* b);
    void RefreshConstraint(JointRec& j, float dt);
    void FollowMovingLimit(JointRec& j, float limit, float change, float dt);
    std::vector<BodyRec*> HangingFrom(const JointRec& j) const;
    float RopeOut(JointRec& j) const;
    void RemoveConstraint(JointRec& j);
    void JointsLosingBody(BodyRec& b, bool destroyed);

    // Records by component.
    ColliderRec* Find(const Collider& c) const;
    void EraseCollider(ColliderRec* r);
    void EraseBody(BodyRec* b);
};

}  // namespace eng
