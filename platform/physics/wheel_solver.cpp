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
    btVector3 vNow{0, 0, 0}, wNow{0, 0, 0}, v{0, 0, 0}, w{0, 0, 0}, v0{0, 0, 0}, w0{0, 0, 0}, com{0, 0, 0},
        linF{1, 1, 1}, angF{1, 1, 1};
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

// What stays fixed while the friction sweeps run: directions, leverage, limits.
struct FrictionRow {
    btVector3 dir{0, 0, 0}, lever{0, 0, 0}, turn{0, 0, 0};  // r × dir; angular change per unit impulse
    btVector3 push{0, 0, 0};                                // linear change per unit impulse
    btScalar mass = 0;
    btScalar groundSpeed = 0;
    void Set(const BodySolve& s, const btVector3& d, const btVector3& at, const btVector3& groundVelocity) {
        dir = d;
        lever = (at - s.com).cross(d);
        turn = (s.invI * lever) * s.angF;
        push = d * s.linF * s.invMass;
        btScalar k = push.dot(d) + turn.dot(lever);
        mass = k > btScalar(1e-12) ? 1 / k : 0;
        groundSpeed = groundVelocity.dot(d);
    }
    btScalar Speed(const BodySolve& s) const { return s.v.dot(dir) + s.w.dot(lever) - groundSpeed; }
    void Apply(BodySolve& s, btScalar j) const {
        s.v += push * j;
        s.w += turn * j;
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
    // Friction, prepared once per step.
    bool frictionReady = false;
    FrictionRow rowL, rowS;
    float motor = 0, brake = 0, invBudgetL2 = 0, invBudgetS2 = 0, budgetS = 0;
    // Sideways give, m/s per N·s (0: holds rigidly), and the row's mass with it.
    float give = 0, sideMass = 0;
};

class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRay(const PhysicsWorld::Impl& w, const BodyRec& b, float wheelMass, btVector3 from, btVector3 to)
        : ClosestRayResultCallback(from, to), w_(w), b_(b), wheelMass_(wheelMass) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        ColliderRec* c = w_.ColliderOf(o, -1);
        if (o->getUserIndex() == kBodyObject && static_cast<BodyRec*>(o->getUserPointer()) == &b_) return false;
        if (c && c->owner == &b_) return false;
        if (!w_.LayersCollide(b_.layer, w_.LayerOfObject(o))) return false;
        // A loose body lighter than the wheel cannot carry it: the tyre does not climb onto a
        // cone, it goes through, and the vehicle's colliders push the body aside.
        if (const btRigidBody* rb = btRigidBody::upcast(o);
            rb && !rb->isStaticOrKinematicObject() && rb->getInvMass() * wheelMass_ > 1)
            return false;
        btScalar t;
        btVector3 n;
        if (!RayHitsPlane(*o, m_rayFromWorld, m_rayToWorld, t, n)) return true;  // not a plane: Bullet tests it
        auto* self = const_cast<WheelRay*>(this);  // a plane is answered here, exactly and at once
        if (t < m_closestHitFraction) {
            self->m_closestHitFraction = t;
            self->m_collisionObject = o;
            self->m_hitNormalWorld = n;
            self->m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, t);
            self->child = -1;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;

private:
    const PhysicsWorld::Impl& w_;
    const BodyRec& b_;
    float wheelMass_;
};

// The pose of a body's object in the world, from Bullet's body transform.
struct BodyFrame {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.0f};
};

btVector3 GroundVelocity(const WheelContact& c) {
    if (!c.groundBody) return btVector3(0, 0, 0);
    return c.groundBody->getVelocityInLocalPoint(c.app - c.groundBody->getCenterOfMassPosition());
}

// The wheel's pose relative to its body's object, worked out again only when it may have changed.
const RelPose& WheelPose(WheelRec& r, const BodyRec& b) {
    if (!r.chainKnown) {
        r.StopWatching();
        r.chainKnown = true;
        r.moved = true;
        Transform& t = r.wheel->transform();
        const GameObject& bodyObj = b.rb->gameObject();
        const bool own = &r.wheel->gameObject() == &bodyObj;
        r.keepsRel = own || (r.wheel->gameObject().parent() == &bodyObj && !t.watcher());
        if (r.keepsRel && !own) t.Watch(&r.moved);
    }
    if (r.moved || !r.keepsRel) {
        r.rel = PoseRelativeTo(r.wheel->gameObject(), &b.rb->gameObject());
        r.moved = false;
    }
    return r.rel;
}

void CastWheel(const PhysicsWorld::Impl& w, const BodyRec& b, const BodyFrame& frame, WheelContact& c) {
    WheelCollider& wc = *c.rec->wheel;
    const RelPose& rel = WheelPose(*c.rec, b);
    Quat rot = glm::normalize(frame.rotation * rel.rotation);
    Vec3 up = rot * Dir::Up;
    Vec3 top =
        frame.position + frame.rotation * (frame.scale * (rel.position + rel.rotation * (rel.scale * wc.center)));
    float travel = std::max(0.0f, wc.suspensionDistance);
    c.radius = std::max(0.01f, wc.radius);
    Quat steer = wc.steerAngle == 0 ? QuatIdentity() : AngleAxis(wc.steerAngle, up);
    c.up = ToBt(up);
    c.fwd = ToBt(steer * (rot * Dir::Forward));
    c.side = ToBt(steer * (rot * Dir::Right));

    btVector3 from = ToBt(top), to = ToBt(top - up * (travel + c.radius));
    WheelRay ray(w, b, wc.mass, from, to);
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

void PrepareFriction(const BodySolve& s, WheelContact& c, const WheelCollider& wc, float dt) {
    btVector3 fwd = c.fwd - c.normal * c.fwd.dot(c.normal);
    c.frictionReady = fwd.length2() > 1e-8;
    if (!c.frictionReady) return;
    fwd.normalize();
    c.fwd = fwd;
    c.side = c.normal.cross(fwd);
    btVector3 ground = GroundVelocity(c);
    c.rowL.Set(s, c.fwd, c.app, ground);
    c.rowS.Set(s, c.side, c.app, ground);
    c.motor = wc.motorTorque / c.radius * dt;
    c.brake = std::max(0.0f, wc.brakeTorque) / c.radius * dt;
    float budgetL = std::max(0.0f, wc.forwardFriction.stiffness) * c.normalImpulse;
    float budgetS = std::max(0.0f, wc.sidewaysFriction.stiffness) * c.normalImpulse;
    constexpr float kNoGrip = 1e12f;  // an impulse against no budget always slides
    c.invBudgetL2 = budgetL > 0 ? 1 / (budgetL * budgetL) : kNoGrip;
    c.invBudgetS2 = budgetS > 0 ? 1 / (budgetS * budgetS) : kNoGrip;
    c.budgetS = budgetS;
    c.give = 0;
    c.sideMass = float(c.rowS.mass);
}

// Sideways grip grows with the slip angle up to its peak, as a tyre's does: the sideways row
// gives by rolling speed x peak slip / grip, so that it settles where the sideways speed over
// the rolling speed is the slip angle its force asks for. A stiff row on every axle would
// lock a vehicle whose axles cannot all roll the same way (steered wheels at full lock ahead
// of a tandem axle). The rolling speed is the larger of the wheel's own and what its
// vehicle's drive adds this step, so that a drive from rest finds the give at once; a wheel
// that neither rolls nor is driven holds rigidly (a parked vehicle on a slope).
void SetCornering(const BodySolve& s, std::vector<WheelContact>& contacts) {
    constexpr float kCreep = 0.01f;  // m/s: a standing vehicle's settling and rocking, not rolling
    BodySolve driven = s;
    for (auto& c : contacts)
        if (c.grounded && c.frictionReady) c.rowL.Apply(driven, c.motor);
    for (auto& c : contacts) {
        if (!c.grounded || !c.frictionReady) continue;
        const float peak = c.rec->wheel->sidewaysFriction.extremumSlip;
        if (!(peak > 0) || !(c.budgetS > 0)) continue;
        const float own = float(std::abs(c.rowL.Speed(s)));
        const float drive = float(std::abs(c.rowL.Speed(driven) - c.rowL.Speed(s)));
        const float rolling = std::max(own < kCreep ? 0.0f : own, drive);
        c.give = rolling * peak / c.budgetS;
        c.sideMass = float(c.rowS.mass / (1 + c.give * c.rowS.mass));
    }
}

// Starts from last step's tyre impulses, kept inside this step's limits: a wheel that
// held last step holds again after one sweep.
void WarmStart(BodySolve& s, WheelContact& c, const WheelCollider::State& last) {
    if (!c.frictionReady) return;
    float jl = c.brake > 0 ? std::clamp(last.gripForward, c.motor - c.brake, c.motor + c.brake) : c.motor;
    float js = last.gripSideways;
    float e = jl * jl * c.invBudgetL2 + js * js * c.invBudgetS2;
    if (e > 1) {
        float k = 1 / std::sqrt(e);
        jl *= k;
        js *= k;
    }
    c.rowL.Apply(s, jl);
    c.rowS.Apply(s, js);
    c.jl = jl;
    c.js = js;
}

// One sweep for one wheel: brake (or free rolling) along the tyre, grip across it,
// both inside the friction ellipse. Returns how much the wheel's impulses changed.
float SolveFriction(BodySolve& s, WheelContact& c) {
    if (!c.frictionReady) return 0;
    float newL = c.brake > 0
                     ? std::clamp(c.jl - float(c.rowL.Speed(s) * c.rowL.mass), c.motor - c.brake, c.motor + c.brake)
                     : c.motor;
    float newS = c.js - float((c.rowS.Speed(s) + c.give * c.js) * c.sideMass);
    float e = newL * newL * c.invBudgetL2 + newS * newS * c.invBudgetS2;
    c.sliding = e > 1;
    if (c.sliding) {
        float k = 1 / std::sqrt(e);
        newL *= k;
        newS *= k;
    }
    float change = std::abs(newL - c.jl) + std::abs(newS - c.js);
    c.rowL.Apply(s, newL - c.jl);
    c.rowS.Apply(s, newS - c.js);
    c.jl = newL;
    c.js = newS;
    return change;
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
    st.gripForward = c.grounded ? c.jl : 0.0f;
    st.gripSideways = c.grounded ? c.js : 0.0f;
}

}  // namespace

void WheelRec::StopWatching() {
    if (life.expired()) return;
    Transform& t = wheel->transform();
    if (t.watcher() == &moved) t.Watch(nullptr);
}

void PhysicsWorld::Impl::ResolveWheelBodies() {
    if (!wheelsDirty) return;
    wheelsDirty = false;
    for (auto& b : bodies) {
        b->wheels.clear();
        b->hasWheels = false;
    }
    for (auto& w : wheels) {
        w->body = nullptr;
        for (const GameObject* o = &w->wheel->gameObject(); o && !w->body; o = o->parent()) {
            auto it = bodyByObject.find(o);
            if (it != bodyByObject.end()) w->body = it->second;
        }
        if (w->body) {
            w->body->wheels.push_back(w.get());
            w->body->hasWheels = true;
        }
    }
    wheeled.clear();
    for (auto& b : bodies) {
        if (b->wheels.empty()) continue;
        wheeled.push_back(b.get());
        if (b->body && b->inWorld) b->body->setActivationState(DISABLE_DEACTIVATION);
    }
}

namespace {

// Steps 2 and 3 for one body: springs, then the tyres of all its wheels together.
void SolveWheels(BodySolve& s, std::vector<WheelContact>& contacts, int sweeps, float dt) {
    float load = 0;
    for (auto& c : contacts) {
        if (!c.grounded) continue;
        ApplySuspension(s, c, *c.rec->wheel, dt);
        load += c.normalImpulse;
    }
    for (auto& c : contacts)
        if (c.grounded) PrepareFriction(s, c, *c.rec->wheel, dt);
    SetCornering(s, contacts);
    for (auto& c : contacts)
        if (c.grounded) WarmStart(s, c, c.rec->wheel->state());
    for (int it = 0; it < std::max(1, sweeps); ++it) {
        float change = 0;
        for (auto& c : contacts)
            if (c.grounded) change += SolveFriction(s, c);
        if (change <= 1e-4f * load) break;  // settled: further sweeps change next to nothing
    }
}

// What the wheels push on a dynamic body under them, it pushes back.
void PushGroundBodies(const std::vector<WheelContact>& contacts) {
    for (auto& c : contacts) {
        if (!c.grounded || !c.groundBody) continue;
        btVector3 j = c.normal * c.normalImpulse + (c.fwd * c.jl) + (c.side * c.js);
        c.groundBody->applyImpulse(-j, c.app - c.groundBody->getCenterOfMassPosition());
        c.groundBody->activate();
    }
}

BodyFrame FrameOf(const BodyRec& b) {
    const btTransform& pose = b.body->getWorldTransform();
    BodyFrame frame;
    frame.rotation = glm::normalize(FromBt(pose.getRotation()));
    frame.position = FromBt(pose.getOrigin()) - frame.rotation * b.comFrame;
    // At the root the world scale is the local one; asking the transform for it would keep world
    // values there, and the write-back after the step would then walk every child to drop theirs.
    const Transform& t = b.object->transform();
    frame.scale = b.root ? t.localScale() : t.lossyScale();
    return frame;
}

}  // namespace

void PhysicsWorld::Impl::RunWheels(float dt) {
    std::vector<WheelContact> contacts;
    const size_t count = wheeled.size();
    for (size_t k = 0; k < count; ++k) {
        // Each body's wheels live apart from it: fetched a body or two ahead, records first.
        if (k + 2 < count)
            for (WheelRec* r : wheeled[k + 2]->wheels) __builtin_prefetch(r);
        if (k + 1 < count) {
            const BodyRec& next = *wheeled[k + 1];
            __builtin_prefetch(next.body.get());
            for (WheelRec* r : next.wheels) {
                const char* wc = reinterpret_cast<const char*>(r->wheel);
                for (int line = 0; line < int(sizeof(WheelCollider)); line += 64) __builtin_prefetch(wc + line);
            }
        }
        BodyRec& b = *wheeled[k];
        if (b.wheels.empty() || !b.body || !b.inWorld) continue;
        contacts.assign(b.wheels.size(), WheelContact{});
        const BodyFrame frame = FrameOf(b);
        for (size_t i = 0; i < b.wheels.size(); ++i) {
            contacts[i].rec = b.wheels[i];
            CastWheel(*this, b, frame, contacts[i]);
        }
        const bool dynamic = !b.kinematic;
        BodySolve s;
        if (dynamic) {
            s.Begin(*b.body, dt);
            SolveWheels(s, contacts, settings.wheelIterations, dt);
            s.Commit();
            PushGroundBodies(contacts);
        }
        for (auto& c : contacts) UpdateSpin(dynamic ? &s : nullptr, c, dt);
    }
}

}  // namespace eng
