// Ray-cast wheels. Before each Bullet step, per body with wheels:
//   1. cast each wheel's suspension ray;
//   2. push the body up with each grounded wheel's spring and damper;
//   3. solve the tyre impulses of all its wheels together (a few sweeps), against the
//      velocity the body will have after this step's gravity and forces, so that
//      braking and cornering grip hold it still at rest and on slopes without creep;
//   4. hand the velocity change to Bullet and update each wheel's spin and pose.
// Each wheel's tyre impulse stays inside one friction ellipse sized by its load.

#include <algorithm>
#include <cmath>

#include "platform/physics/world_impl.h"

namespace eng {

using namespace detail;

namespace {

// The body's velocity as it will be after this step's forces, and impulses on it.
struct BodySolve {
    btRigidBody* body = nullptr;
    btVector3 vNow{0, 0, 0}, wNow{0, 0, 0}, v{0, 0, 0}, w{0, 0, 0}, v0{0, 0, 0}, w0{0, 0, 0}, com{0, 0, 0}, linF{1, 1, 1}, angF{1, 1, 1};
    btScalar invMass = 0;
    btMatrix3x3 invI = btMatrix3x3::getIdentity();

    void Begin(btRigidBody& b, float dt) {
        body = &b;
        invMass = b.getInvMass();
        invI = b.getInvInertiaTensorWorld();
        linF = b.getLinearFactor();
        angF = b.getAngularFactor();
        com = b.getCenterOfMassPosition();
        vNow = b.getLinearVelocity();
        wNow = b.getAngularVelocity();
        // Bullet adds gravity (an acceleration here) and the gathered forces during its step.
        btVector3 gravity = b.isKinematicObject() ? btVector3(0, 0, 0) : b.getGravity() * linF;
        v0 = b.getLinearVelocity() + (b.getTotalForce() * invMass + gravity) * dt;
        w0 = b.getAngularVelocity() + invI * b.getTotalTorque() * dt;
        v = v0;
        w = w0;
    }
    btVector3 PointVelocity(const btVector3& p) const { return v + w.cross(p - com); }
    /// Velocity of a point at the start of the step, before any force of this step.
    btVector3 PointVelocityNow(const btVector3& p) const { return vNow + wNow.cross(p - com); }
    void Apply(const btVector3& j, const btVector3& at) {
        v += j * linF * invMass;
        w += (invI * (at - com).cross(j)) * angF;
    }
    btScalar EffectiveMass(const btVector3& dir, const btVector3& at) const {
        btVector3 r = at - com;
        btScalar k = invMass * (dir * linF).dot(dir) + dir.dot(((invI * r.cross(dir)) * angF).cross(r));
        return k > btScalar(1e-12) ? 1 / k : 0;
    }
    void Commit() {
        body->setLinearVelocity(body->getLinearVelocity() + (v - v0));
        body->setAngularVelocity(body->getAngularVelocity() + (w - w0));
    }
};

struct WheelContact {
    WheelRec* rec = nullptr;
    bool grounded = false;
    btVector3 point{0, 0, 0}, normal{0, 1, 0}, up{0, 1, 0}, fwd{0, 0, 1}, side{1, 0, 0}, app{0, 0, 0};
    btRigidBody* groundBody = nullptr;  // a dynamic body under the wheel
    ColliderRec* ground = nullptr;
    float travel = 0;  // compression used for the spring, may exceed the suspension distance
    float radius = 0.5f;
    float normalImpulse = 0;
    float jl = 0, js = 0;
    bool sliding = false;
};

class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRay(const PhysicsWorld::Impl& w, const BodyRec& b, btVector3 from, btVector3 to)
        : ClosestRayResultCallback(from, to), w_(w), b_(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        ColliderRec* c = w_.ColliderOf(o, -1);
        if (o->getUserIndex() == kBodyObject && static_cast<BodyRec*>(o->getUserPointer()) == &b_) return false;
        if (c && c->owner == &b_) return false;
        return w_.LayersCollide(b_.layer, w_.LayerOfObject(o));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;

private:
    const PhysicsWorld::Impl& w_;
    const BodyRec& b_;
};

btVector3 GroundVelocity(const WheelContact& c) {
    if (!c.groundBody) return btVector3(0, 0, 0);
    return c.groundBody->getVelocityInLocalPoint(c.app - c.groundBody->getCenterOfMassPosition());
}

void CastWheel(const PhysicsWorld::Impl& w, const BodyRec& b, WheelContact& c) {
    WheelCollider& wc = *c.rec->wheel;
    const Transform& t = wc.transform();
    Quat rot = t.rotation();
    Vec3 up = rot * Dir::Up;
    Vec3 top = t.TransformPoint(wc.center);
    float travel = std::max(0.0f, wc.suspensionDistance);
    c.radius = std::max(0.01f, wc.radius);
    Quat steer = AngleAxis(wc.steerAngle, up);
    c.up = ToBt(up);
    c.fwd = ToBt(steer * (rot * Dir::Forward));
    c.side = ToBt(steer * (rot * Dir::Right));

    btVector3 from = ToBt(top), to = ToBt(top - up * (travel + c.radius));
    WheelRay ray(w, b, from, to);
    w.world->rayTest(from, to, ray);
    WheelCollider::State& st = wc.state();
    st.grounded = c.grounded = ray.hasHit();
    float extension = travel;
    if (c.grounded) {
        float dist = float(ray.m_closestHitFraction) * (travel + c.radius);
        c.travel = travel + c.radius - dist;
        extension = std::max(0.0f, travel - c.travel);
        c.point = ray.m_hitPointWorld;
        c.normal = ray.m_hitNormalWorld.normalized();
        if (c.normal.dot(c.up) < 0) c.normal = -c.normal;
        c.app = c.point + c.up * wc.forceAppPointDistance;
        c.ground = w.ColliderOf(ray.m_collisionObject, ray.child);
        const btRigidBody* gb = btRigidBody::upcast(ray.m_collisionObject);
        if (gb && !gb->isStaticOrKinematicObject()) c.groundBody = const_cast<btRigidBody*>(gb);
    }
    st.posed = true;
    st.compression = travel - extension;
    st.worldCenter = top - up * extension;
    st.worldRotation = glm::normalize(steer * rot);
}

void ApplySuspension(BodySolve& s, WheelContact& c, WheelCollider& wc, float dt) {
    float travel = std::max(0.0f, wc.suspensionDistance);
    float target = Clamp01(wc.suspensionSpring.targetPosition) * travel;
    btScalar eff = s.EffectiveMass(c.up, c.app);
    float closing = float(-(s.PointVelocityNow(c.app) - GroundVelocity(c)).dot(c.up));
    float spring = std::max(0.0f, wc.suspensionSpring.spring) * (c.travel - target);
    // The damper never more than stops the suspension's motion within a step.
    float damperCap = float(eff) * std::abs(closing) / dt;
    float damper = std::clamp(std::max(0.0f, wc.suspensionSpring.damper) * closing, -damperCap, damperCap);
    float force = std::max(0.0f, spring + damper);
    float impulse = force * dt;
    if (c.travel > travel && closing > 0) impulse += float(eff) * closing;  // bump stop at full compression
    c.normalImpulse = impulse;
    wc.state().hit.force = impulse / dt;
    s.Apply(c.normal * impulse, c.app);  // the ground pushes along its normal, whatever the body's tilt
}

void SolveFriction(BodySolve& s, WheelContact& c, const WheelCollider& wc, float dt) {
    btVector3 fwd = c.fwd - c.normal * c.fwd.dot(c.normal);
    if (fwd.length2() < 1e-8) return;
    fwd.normalize();
    btVector3 side = c.normal.cross(fwd);
    btScalar effL = s.EffectiveMass(fwd, c.app), effS = s.EffectiveMass(side, c.app);
    btVector3 vp = s.PointVelocity(c.app) - GroundVelocity(c);
    float motor = wc.motorTorque / c.radius * dt;
    float brake = std::max(0.0f, wc.brakeTorque) / c.radius * dt;
    float newL = brake > 0 ? std::clamp(c.jl - float(vp.dot(fwd) * effL), motor - brake, motor + brake) : motor;
    float newS = c.js - float(vp.dot(side) * effS);
    float budgetL = std::max(0.0f, wc.forwardFriction.stiffness) * c.normalImpulse;
    float budgetS = std::max(0.0f, wc.sidewaysFriction.stiffness) * c.normalImpulse;
    float e = (budgetL > 0 ? newL * newL / (budgetL * budgetL) : (newL != 0 ? 1e9f : 0)) +
              (budgetS > 0 ? newS * newS / (budgetS * budgetS) : (newS != 0 ? 1e9f : 0));
    c.sliding = e > 1;
    if (c.sliding) {
        float k = 1 / std::sqrt(e);
        newL *= k;
        newS *= k;
    }
    s.Apply(fwd * (newL - c.jl) + side * (newS - c.js), c.app);
    c.fwd = fwd;
    c.side = side;
    c.jl = newL;
    c.js = newS;
}

void UpdateSpin(BodySolve* s, WheelContact& c, float dt) {
    WheelCollider& wc = *c.rec->wheel;
    WheelCollider::State& st = wc.state();
    float& omega = st.angularVelocity;
    if (c.grounded && s) {
        btVector3 fwd = (c.fwd - c.normal * c.fwd.dot(c.normal)).normalized();
        btVector3 side = c.normal.cross(fwd);
        btVector3 vp = s->PointVelocity(c.point) - GroundVelocity(c);
        float along = float(vp.dot(fwd));
        bool locked = c.sliding && wc.brakeTorque > 0;
        omega = locked ? 0.0f : along / c.radius;
        st.hit.forwardSlip = along - omega * c.radius;
        st.hit.sidewaysSlip = float(vp.dot(side));
        st.hit.forwardDir = FromBt(fwd);
        st.hit.sidewaysDir = FromBt(side);
    } else {
        float inertia = std::max(0.05f, 0.5f * wc.mass * c.radius * c.radius);
        omega += wc.motorTorque / inertia * dt;
        float brake = std::max(0.0f, wc.brakeTorque) / inertia * dt;
        omega = omega > 0 ? std::max(0.0f, omega - brake) : std::min(0.0f, omega + brake);
    }
    st.spinDegrees = Repeat(st.spinDegrees + omega * dt * kRad2Deg, 360.0f);
    st.worldRotation = glm::normalize(st.worldRotation * AngleAxis(st.spinDegrees, Dir::Right));
    if (c.grounded) {
        st.hit.point = FromBt(c.point);
        st.hit.normal = FromBt(c.normal);
        st.hit.collider = c.ground ? c.ground->collider : nullptr;
    } else {
        st.hit = {};
    }
}

}  // namespace

void PhysicsWorld::Impl::ResolveWheelBodies() {
    for (auto& b : bodies) b->wheels.clear();
    for (auto& w : wheels) {
        w->body = nullptr;
        for (const GameObject* o = &w->wheel->gameObject(); o && !w->body; o = o->parent()) {
            auto it = bodyByObject.find(o);
            if (it != bodyByObject.end()) w->body = it->second;
        }
        if (w->body) w->body->wheels.push_back(w.get());
    }
    for (auto& b : bodies)
        if (!b->wheels.empty() && b->body && b->inWorld) b->body->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RunWheels(float dt) {
    std::vector<WheelContact> contacts;
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (b.wheels.empty() || !b.body || !b.inWorld) continue;
        contacts.assign(b.wheels.size(), WheelContact{});
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            contacts[i].rec = b.wheels[i];
            CastWheel(*this, b, contacts[i]);
        }
        const bool dynamic = !b.kinematic;
        BodySolve s;
        if (dynamic) {
            s.Begin(*b.body, dt);
            for (auto& c : contacts)
                if (c.grounded) ApplySuspension(s, c, *c.rec->wheel, dt);
            for (int it = 0; it < std::max(1, settings.wheelIterations); ++it)
                for (auto& c : contacts)
                    if (c.grounded) SolveFriction(s, c, *c.rec->wheel, dt);
            s.Commit();
            for (auto& c : contacts) {
                if (!c.grounded || !c.groundBody) continue;
                btVector3 j = c.normal * c.normalImpulse + (c.fwd * c.jl) + (c.side * c.js);
                c.groundBody->applyImpulse(-j, c.app - c.groundBody->getCenterOfMassPosition());
                c.groundBody->activate();
            }
        }
        for (auto& c : contacts) UpdateSpin(dynamic ? &s : nullptr, c, dt);
    }
}

}  // namespace eng
