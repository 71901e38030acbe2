// Joints on Bullet: hinges (btHingeConstraint) and configurable joints
// (btGeneric6DofConstraint). Each step a joint is checked against its
// bodies and fields; anchors and limits may change every step.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

namespace {

// Bullet's frame axis i is the joint's axis kJointAxisOf[i]: frame X is the joint's Y (a
// trailer's yaw, free up to ±180°), frame Y its Z (Bullet's middle Euler angle, kept inside
// ±90°), frame Z its X (the main axis, which is also a hinge's turning axis).
constexpr int kJointAxisOf[3] = {1, 2, 0};

// Rotation whose columns are Bullet's frame axes in the owner's local space.
Quat JointBasis(Vec3 primary, Vec3 secondary) {
    Vec3 x = Normalize(primary);
    if (glm::length(x) < 0.5f) x = Dir::Right;
    Vec3 y = secondary - x * Dot(secondary, x);
    if (glm::length(y) < 1e-4f) y = std::abs(x.y) < 0.9f ? Dir::Up - x * x.y : Dir::Forward - x * x.z;
    y = Normalize(y);
    Vec3 z = Cross(x, y);
    return glm::normalize(glm::quat_cast(glm::mat3(y, z, x)));
}

Vec3 Secondary(const Joint& j) {
    if (auto* c = dynamic_cast<const ConfigurableJoint*>(&j)) return c->secondaryAxis;
    return Dir::Up;
}

btRigidBody& BodyOrFixed(BodyRec* b) { return b ? *b->body : btTypedConstraint::getFixedBody(); }

// The anchor's frame on each body; frame B keeps `basisB` (set when the joint was built).
void Frames(Joint& j, BodyRec& a, BodyRec* b, const btQuaternion& basisB, btTransform& fa, btTransform& fb) {
    const Transform& ta = j.transform();
    Quat basis = JointBasis(j.axis, Secondary(j));
    fa = ToBt(ta.lossyScale() * j.anchor - a.comFrame, basis);
    Vec3 worldAnchor = ta.TransformPoint(j.anchor);
    if (j.autoConfigureConnectedAnchor)
        j.connectedAnchor = b ? b->rb->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    Vec3 originB = b ? b->rb->transform().lossyScale() * j.connectedAnchor - b->comFrame : j.connectedAnchor;
    fb = btTransform(basisB, ToBt(originB));
}

btQuaternion RestBasisB(Joint& j, BodyRec* b) {
    Quat worldBasis = j.transform().rotation() * JointBasis(j.axis, Secondary(j));
    Quat rotB = b ? b->rb->transform().rotation() : QuatIdentity();
    return ToBt(glm::normalize(glm::inverse(rotB) * worldBasis));
}

void MotionLimits(int motion, float lo, float hi, btScalar& outLo, btScalar& outHi) {
    if (motion == ConfigurableJointMotion::Locked) {
        outLo = outHi = 0;
    } else if (motion == ConfigurableJointMotion::Limited) {
        outLo = std::min(lo, hi);
        outHi = std::max(lo, hi);
    } else {
        outLo = 1;
        outHi = -1;  // lower above upper: free
    }
}

// Slot 6 is the linear limit in force this step (see RopeLimit).
std::array<float, 15> ConfigurableInputs(const ConfigurableJoint& c, float limit) {
    return {float(c.xMotion),
            float(c.yMotion),
            float(c.zMotion),
            float(c.angularXMotion),
            float(c.angularYMotion),
            float(c.angularZMotion),
            limit,
            c.linearLimit.bounciness,
            c.lowAngularXLimit.limit,
            c.highAngularXLimit.limit,
            c.angularYLimit.limit,
            c.angularZLimit.limit,
            c.lowAngularXLimit.bounciness,
            c.angularYLimit.bounciness,
            c.angularZLimit.bounciness};
}

void ApplyConfigurable(const ConfigurableJoint& c, btGeneric6DofConstraint& con, float limit, float stiffness) {
    float l = std::max(0.0f, limit);
    const int linear[3] = {c.xMotion, c.yMotion, c.zMotion};
    btVector3 lo, hi;
    for (int i = 0; i < 3; ++i) MotionLimits(linear[kJointAxisOf[i]], -l, l, lo[i], hi[i]);
    con.setLinearLowerLimit(lo);
    con.setLinearUpperLimit(hi);
    constexpr float kMiddle = 89.0f;  // frame Y: Bullet's middle Euler angle
    float xl = std::clamp(c.lowAngularXLimit.limit, -180.0f, 180.0f) * kDeg2Rad;
    float xh = std::clamp(c.highAngularXLimit.limit, -180.0f, 180.0f) * kDeg2Rad;
    float yl = std::clamp(std::abs(c.angularYLimit.limit), 0.0f, 180.0f) * kDeg2Rad;
    float zl = std::clamp(std::abs(c.angularZLimit.limit), 0.0f, kMiddle) * kDeg2Rad;
    btVector3 alo, ahi;
    MotionLimits(c.angularYMotion, -yl, yl, alo[0], ahi[0]);
    MotionLimits(c.angularZMotion, -zl, zl, alo[1], ahi[1]);
    MotionLimits(c.angularXMotion, xl, xh, alo[2], ahi[2]);
    con.setAngularLowerLimit(alo);
    con.setAngularUpperLimit(ahi);
    con.getTranslationalLimitMotor()->m_restitution = Clamp01(c.linearLimit.bounciness);
    const float bounce[3] = {c.angularYLimit.bounciness, c.angularZLimit.bounciness, c.lowAngularXLimit.bounciness};
    for (int i = 0; i < 3; ++i) con.getRotationalLimitMotor(i)->m_bounce = Clamp01(bounce[i]);
    for (int i = 0; i < 6; ++i) {
        con.setParam(BT_CONSTRAINT_STOP_ERP, Clamp01(stiffness), i);
        con.setParam(BT_CONSTRAINT_STOP_CFM, 0, i);
    }
}

void ApplyHingeMotor(const HingeJoint& h, btHingeConstraint& con, float dt) {
    if (h.useLimits)
        con.setLimit(std::min(h.limits.min, h.limits.max) * kDeg2Rad, std::max(h.limits.min, h.limits.max) * kDeg2Rad);
    else
        con.setLimit(1, -1);
    if (!h.useMotor) {
        con.enableMotor(false);
        return;
    }
    float target = h.motor.targetVelocity * kDeg2Rad;
    float current = h.velocity() * kDeg2Rad;
    bool coasting = h.motor.freeSpin && target * current > 0 && std::abs(current) >= std::abs(target);
    con.enableAngularMotor(!coasting, target, std::max(0.0f, h.motor.force) * dt);
}

}  // namespace

// A rope: Bullet's limit is fixed within a step and eases errors out slowly, so a taut load
// would stop dead and fall again each time the limit grows, lag when it shrinks, and hang
// long beyond a limit set shorter than the rope. A load at or beyond the limit (and what
// hangs from it) is given the limit's own speed, plus a bounded catch-up.
void PhysicsWorld::Impl::FollowMovingLimit(JointRec& j, float limit, float change, float dt) {
    auto& con = *static_cast<btGeneric6DofConstraint*>(j.constraint.get());
    const auto& c = static_cast<const ConfigurableJoint&>(*j.joint);
    const int limited[3] = {c.xMotion, c.yMotion, c.zMotion};
    if (j.a->kinematic || !(dt > 0) ||
        std::none_of(limited, limited + 3, [](int m) { return m == ConfigurableJointMotion::Limited; }))
        return;
    con.calculateTransforms();
    const float before = std::max(0.0f, limit - change);
    const float maxRope = std::max(0.0f, settings.maxRopeSpeed);
    const float ropeSpeed = std::clamp(change / dt, -maxRope, maxRope);  // m/s, positive paying out
    const float catchUp = std::max(0.0f, settings.ropeCatchUpSpeed);
    const int motions[3] = {c.xMotion, c.yMotion, c.zMotion};
    auto gravityOf = [](BodyRec* b) { return b && !b->kinematic ? b->body->getGravity() : btVector3(0, 0, 0); };
    btVector3 push(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        float d = float(con.getRelativePivotPosition(i));
        bool taut = std::abs(d) >= before - std::abs(change) - 1e-3f;  // within a step's rope of the old limit
        if (motions[kJointAxisOf[i]] != ConfigurableJointMotion::Limited || !taut) continue;
        btVector3 axis = con.getCalculatedTransformA().getBasis().getColumn(i) * (d >= 0 ? 1 : -1);
        btVector3 pa = con.getCalculatedTransformA().getOrigin(), pb = con.getCalculatedTransformB().getOrigin();
        btVector3 va = j.a->body->getVelocityInLocalPoint(pa - j.a->body->getCenterOfMassPosition());
        btVector3 vb =
            j.b ? j.b->body->getVelocityInLocalPoint(pb - j.b->body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
        // Separating speed at the end of this step, gravity included.
        float coming = float((vb - va).dot(axis) + (gravityOf(j.b) - gravityOf(j.a)).dot(axis) * dt);
        // Arrive at the new limit at the end of the step, catching up at most `catchUp` faster.
        float wanted = std::clamp((limit - std::abs(d)) / dt, ropeSpeed - catchUp, ropeSpeed + catchUp);
        float deficit = wanted - coming;
        // Paying out, the rope sets the speed both ways; otherwise it only pulls. A rope pays out
        // only what hangs from it: a load on the far side of its end (above a boom head, after
        // the rope was short) is not pushed on against gravity at the rope's speed.
        bool hanging = (gravityOf(j.a) - gravityOf(j.b)).dot(axis) < 0;  // gravity takes A away from B
        if ((change > 0 && hanging) || deficit < 0) push -= axis * deficit;  // body A moves away from (or toward) B
    }
    if (push.isZero()) return;
    for (BodyRec* b : HangingFrom(j))
        b->body->setLinearVelocity(b->body->getLinearVelocity() + push * b->body->getLinearFactor());
}

// How far out a new joint's load stands along its limited linear axes: a rope made
// shorter than that reels the load in rather than snatching it.
float PhysicsWorld::Impl::RopeOut(JointRec& j) const {
    auto& con = *static_cast<btGeneric6DofConstraint*>(j.constraint.get());
    const auto& c = static_cast<const ConfigurableJoint&>(*j.joint);
    const int motions[3] = {c.xMotion, c.yMotion, c.zMotion};
    con.calculateTransforms();
    float out = 0;
    for (int i = 0; i < 3; ++i)
        if (motions[kJointAxisOf[i]] == ConfigurableJointMotion::Limited)
            out = std::max(out, float(std::abs(con.getRelativePivotPosition(i))));
    return out;
}

// Body A of a joint and everything hanging from it through other joints (not through B).
std::vector<BodyRec*> PhysicsWorld::Impl::HangingFrom(const JointRec& j) const {
    std::vector<BodyRec*> load{j.a};
    for (size_t k = 0; k < load.size(); ++k)
        for (auto& other : joints) {
            if (other.get() == &j || !other->constraint) continue;
            BodyRec* next = other->a == load[k] ? other->b : other->b == load[k] ? other->a : nullptr;
            if (next && next != j.b && !next->kinematic && std::find(load.begin(), load.end(), next) == load.end())
                load.push_back(next);
        }
    return load;
}

void PhysicsWorld::Impl::RemoveConstraint(JointRec& j) {
    if (!j.constraint) return;
    world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::JointsLosingBody(BodyRec& b, bool destroyed) {
    for (auto& j : joints) {
        bool connected = j->b == &b || (j->joint->connectedBody.TryGet() == b.rb);
        if (j->a != &b && !connected) continue;
        RemoveConstraint(*j);
        if (destroyed && connected && !j->joint->IsRemoving()) j->joint->Destroy();  // goes with its body
    }
}

void PhysicsWorld::Impl::UpdateJoints(float dt) {
    for (auto& jp : joints) {
        JointRec& j = *jp;
        Joint& joint = *j.joint;
        if (joint.IsRemoving()) {
            RemoveConstraint(j);
            continue;
        }
        Rigidbody* connected = joint.connectedBody.TryGet();
        if (!connected && j.hadConnected) {
            RemoveConstraint(j);
            joint.Destroy();  // its connected body was destroyed
            continue;
        }
        auto own = bodyByObject.find(&joint.gameObject());
        BodyRec* a = own == bodyByObject.end() ? nullptr : own->second;
        BodyRec* b = connected ? connected->rec() : nullptr;
        if (!a || !a->body || (connected && (!b || !b->body)) || a == b) {
            if (!a && !j.missingBodyLogged) {
                Log::Warn("physics", std::string(joint.TypeName()) + " on '" + joint.gameObject().Path() +
                                         "' needs a Rigidbody on the same object; it waits for one");
                j.missingBodyLogged = true;
            }
            RemoveConstraint(j);
            continue;
        }
        j.hadConnected = connected != nullptr;
        Vec3 comB = b ? b->comFrame : Vec3(0.0f);
        if (j.constraint && (j.a != a || j.b != b || j.comA != a->comFrame || j.comB != comB)) RemoveConstraint(j);
        if (!j.constraint) BuildConstraint(j, *a, b);
        RefreshConstraint(j, dt);
    }
}

void PhysicsWorld::Impl::BuildConstraint(JointRec& j, BodyRec& a, BodyRec* b) {
    Joint& joint = *j.joint;
    const bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
    j.basisB = RestBasisB(joint, b);
    btTransform fa, fb;
    Frames(joint, a, b, j.basisB, fa, fb);
    if (hinge)
        j.constraint = std::make_unique<btHingeConstraint>(*a.body, BodyOrFixed(b), fa, fb);
    else
        j.constraint = std::make_unique<btGeneric6DofConstraint>(*a.body, BodyOrFixed(b), fa, fb, true);
    world->addConstraint(j.constraint.get(), !joint.enableCollision);
    j.a = &a;
    j.b = b;
    j.comA = a.comFrame;
    j.comB = b ? b->comFrame : Vec3(0.0f);
    j.anchor = joint.anchor;
    j.connectedAnchor = joint.connectedAnchor;
    j.appliedValid = false;
    a.body->activate(true);
    if (b) b->body->activate(true);
}

void PhysicsWorld::Impl::RefreshConstraint(JointRec& j, float dt) {
    Joint& joint = *j.joint;
    bool wake = false;
    if (joint.anchor != j.anchor || joint.connectedAnchor != j.connectedAnchor) {
        const bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
        btTransform fa, fb;
        Frames(joint, *j.a, j.b, j.basisB, fa, fb);
        if (hinge)
            static_cast<btHingeConstraint*>(j.constraint.get())->setFrames(fa, fb);
        else
            static_cast<btGeneric6DofConstraint*>(j.constraint.get())->setFrames(fa, fb);
        j.anchor = joint.anchor;
        j.connectedAnchor = joint.connectedAnchor;
        wake = true;
    }
    if (auto* h = dynamic_cast<HingeJoint*>(&joint)) {
        ApplyHingeMotor(*h, *static_cast<btHingeConstraint*>(j.constraint.get()), dt);
        wake |= h->useMotor;
    } else if (auto* c = dynamic_cast<ConfigurableJoint*>(&joint)) {
        // The rope in force: it pays out at once, but shortens no faster than a winch.
        float target = std::max(0.0f, c->linearLimit.limit);
        float limit = std::max(target, (j.appliedValid ? j.applied[6] : RopeOut(j)) - settings.maxRopeSpeed * dt);
        std::array<float, 15> inputs = ConfigurableInputs(*c, limit);
        FollowMovingLimit(j, limit, j.appliedValid ? limit - j.applied[6] : 0.0f, dt);
        if (!j.appliedValid || inputs != j.applied) {
            ApplyConfigurable(*c, *static_cast<btGeneric6DofConstraint*>(j.constraint.get()), limit,
                              settings.jointLimitStiffness);
            j.applied = inputs;
            j.appliedValid = true;
            wake = true;
        }
    }
    if (wake) {
        j.a->body->activate(true);
        if (j.b) j.b->body->activate(true);
    }
}

}  // namespace eng
