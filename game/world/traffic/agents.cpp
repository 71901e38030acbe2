/*
 * Moves the traffic agents along their lanes in the physics step. OnPhysicsStep calls Move, which
 * asks the subclass's AllowedSpeed for a limit, adjusts currentSpeed and shifts the agent through
 * PlaceAt; TrackStill then measures how long it has stayed put. A limit is the smallest of several
 * braking speeds, one for each thing to stop for. Leaders come from the path joined in OnEnabled,
 * so the path must be set before an agent is enabled. Vehicles also look up agents of other lanes
 * in a registry and dynamic bodies in a cache, both kept per runtime. Walkers pass their speed to
 * WalkerPose, which swings the limbs each frame.
 */
#include "game/world/traffic/agents.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "game/world/semaphore_movement_side.h"
#include "game/world/traffic/paths.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace world {

namespace {

constexpr float kFar = 1e6f;
constexpr float kStillRadius = 2.0f;  // metres: moving less than this is standing in one place

/// Enabled agents by runtime, with their lives: a runtime that goes without disabling its
/// objects (and a new one at the same address) finds no stale entries.
struct Registered {
    TrafficAgent* agent;
    eng::WeakLife life;
};
struct AgentList {
    std::vector<Registered> entries;
    std::vector<TrafficAgent*> live;
    // Starts true so that the first call of All builds the live list; OnEnabled and OnDisabled set
    // it again.
    bool changed = true;
    // The live list is checked for lost lives once a step.
    double checkedAt = -1;
    int checkedFrame = -1;
};

std::unordered_map<const eng::Runtime*, AgentList>& Registry() {
    static std::unordered_map<const eng::Runtime*, AgentList> all;
    return all;
}

/// Colliders of the dynamic bodies (the player's machines and their loads), gathered twice a second;
/// their bounds taken once a step.
struct ObstacleCache {
    double gatheredAt = -1;
    std::vector<eng::Ref<eng::Collider>> colliders;
    double boundsAt = -1;
    int boundsFrame = -1;
    // Rebuilt in place by DynamicBounds, so a reference to it is good for the current step only.
    std::vector<eng::Bounds> bounds;  // of the colliders still there and enabled
};

std::unordered_map<const eng::Runtime*, ObstacleCache>& Obstacles() {
    static std::unordered_map<const eng::Runtime*, ObstacleCache> all;
    return all;
}

const std::vector<eng::Bounds>& DynamicBounds(eng::Runtime& rt) {
    ObstacleCache& cache = Obstacles()[&rt];
    const double now = rt.time().time;
    const int frame = rt.time().frameCount;
    if (cache.boundsAt == now && cache.boundsFrame == frame) return cache.bounds;
    // Searching all bodies and their children is the costly part, so its result is kept for half a
    // second, and a new machine may go unseen that long. A clock that reads earlier than the last
    // search also forces a new one.
    if (cache.gatheredAt < 0 || now - cache.gatheredAt >= 0.5 || now < cache.gatheredAt) {
        cache.gatheredAt = now;
        cache.colliders.clear();
        // Kinematic bodies are left out, and with them the bodies the agents drive along their
        // lanes; vehicles see those through TrafficAgent::All instead. The attachedRigidbody test
        // drops child colliders that belong to another body.
        for (eng::Rigidbody* rb : rt.ComponentsOf<eng::Rigidbody>())
            if (!rb->isKinematic && rb->isActiveAndEnabled())
                for (eng::Collider* c : rb->gameObject().GetComponentsInChildren<eng::Collider>())
                    if (!c->isTrigger && c->attachedRigidbody() == rb) cache.colliders.emplace_back(c);
    }
    cache.boundsAt = now;
    cache.boundsFrame = frame;
    cache.bounds.clear();
    for (const auto& ref : cache.colliders)
        if (const eng::Collider* c = ref.TryGet(); c && c->isActiveAndEnabled()) cache.bounds.push_back(c->bounds());
    return cache.bounds;
}

/// Entry distance of a ray (origin o, unit direction d, both on the ground plane) into a box
/// given by its min and max on x and z; kFar when it misses within `range`.
float RayIntoBox(eng::Vec2 o, eng::Vec2 d, eng::Vec2 lo, eng::Vec2 hi, float range) {
    // t0 to t1 is the stretch of the ray that lies inside both axis slabs so far, and the ray
    // misses once it is empty. From (0, 0) along (0, 1), a box from (-1, 5) to (1, 7) gives 5. An
    // origin inside the box gives 0.
    float t0 = 0, t1 = range;
    for (int k = 0; k < 2; ++k) {
        // A ray parallel to this slab cannot be divided by its direction; it misses unless it
        // already runs between the two sides.
        if (std::abs(d[k]) < 1e-6f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return kFar;
            continue;
        }
        float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return kFar;
    }
    return t0;
}

}  // namespace

void PathParams::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, lane);
    ENG_FIELD(f, start, "m");
}

// --- TrafficAgent ---

const std::vector<TrafficAgent*>& TrafficAgent::All(const eng::Runtime* rt) {
    AgentList& list = Registry()[rt];
    const double now = rt->time().time;
    const int frame = rt->time().frameCount;
    // Vehicles ask for the list many times in a step, so it is checked once and then handed out as
    // it is until an agent comes or goes. Callers get a reference to a list that is rebuilt later
    // and must not keep it.
    if (!list.changed && list.checkedAt == now && list.checkedFrame == frame) return list.live;
    const size_t before = list.entries.size();
    std::erase_if(list.entries, [](const Registered& r) { return r.life.expired(); });
    if (list.changed || list.entries.size() != before) {
        list.live.clear();
        for (auto& r : list.entries) list.live.push_back(r.agent);
    }
    list.changed = false;
    list.checkedAt = now;
    list.checkedFrame = frame;
    return list.live;
}

void TrafficAgent::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, path);
    ENG_FIELD(f, lane);
    ENG_FIELD(f, distance, "m");
    ENG_FIELD(f, maxSpeed, "m/s");
    ENG_FIELD(f, acceleration, "m/s2");
    ENG_FIELD(f, deceleration, "m/s2");
    ENG_FIELD(f, halfLength, "m");
    ENG_FIELD(f, halfWidth, "m");
    ENG_FIELD(f, minGap, "m");
    ENG_FIELD(f, currentSpeed, "m/s");
    ENG_FIELD(f, height, "m");
}

void TrafficAgent::OnEnabled() {
    AgentList& list = Registry()[&runtime()];
    list.entries.push_back({this, Life()});
    list.changed = true;
    if (auto* p = path.TryGet()) {
        p->Join(lane, this);
        joined_ = true;
    }
}

void TrafficAgent::OnDisabled() {
    AgentList& list = Registry()[&runtime()];
    auto& all = list.entries;
    std::erase_if(all, [this](const Registered& r) { return r.agent == this || r.life.expired(); });
    list.changed = true;
    // The last agent to leave drops both entries of the runtime. From here on `list` and `all`
    // refer to freed memory, so nothing below may use them.
    if (all.empty()) {
        Registry().erase(&runtime());
        Obstacles().erase(&runtime());
    }
    // Leave is called only after a Join; an agent enabled without a path has nothing to undo.
    if (joined_)
        if (auto* p = path.TryGet()) p->Leave(lane, this);
    joined_ = false;
    currentSpeed = 0;
}

void TrafficAgent::OnStart() {
    PlaceAt(distance);
    // Standing time is counted from the starting place, not from the world origin that stillAt_
    // holds at first.
    stillAt_ = pos_;
}

void TrafficAgent::PlaceAt(float s) {
    TrafficPath& p = *path;
    const float len = p.Length(lane);
    if (len <= 0) return;
    // Wraps the distance into the lane, so running off the end carries on from the start. On a 100
    // m lane 103 becomes 3, and -3 becomes 97 after the length is added, since fmod keeps the
    // sign.
    distance = std::fmod(s, len);
    if (distance < 0) distance += len;
    const eng::Vec3 pos = p.PointAt(lane, distance) + eng::Vec3(0, height, 0);
    // The heading is the chord from 1 m behind to 1 m ahead, which turns the agent gradually
    // through a bend. It is flattened to keep the agent upright; when the chord has no length on
    // the ground, the lane's own direction stands in.
    eng::Vec3 dir = p.PointAt(lane, distance + 1.0f) - p.PointAt(lane, distance - 1.0f);
    dir.y = 0;
    if (glm::length(dir) < 1e-4f) dir = p.DirectionAt(lane, distance);
    dir = glm::normalize(dir);
    transform().SetPositionAndRotation(pos, eng::LookRotation(dir, eng::Dir::Up));
    // Other agents read these copies through Position and Forward, so every move along the lane
    // has to go through PlaceAt.
    pos_ = pos;
    fwd_ = dir;
}

float TrafficAgent::StoppingSpeed(float gap) const {
    // Callers subtract their margins first, so the gap can be negative; that means stop. Otherwise
    // this is v = sqrt(2ad): with 6 m/s² and 3 m left the speed is 6 m/s.
    if (gap <= 0) return 0;
    return std::sqrt(2.0f * deceleration * gap);
}

float TrafficAgent::GapToLeader() const {
    TrafficPath& p = *path;
    float best = kFar;
    for (TrafficAgent* other : p.AgentsOn(lane)) {
        if (other == this) continue;
        const float ahead = p.Ahead(lane, distance, other->distance);
        if (ahead <= 0) continue;
        // Ahead runs from centre to centre, so both half lengths come off: 10 m between two cars
        // of half length 2 leaves 6 m. Overlapping agents give a negative gap, which StoppingSpeed
        // turns into 0.
        best = std::min(best, ahead - halfLength - other->halfLength);
    }
    return best;
}

const TrafficStop* TrafficAgent::NextStop(float range, float& gap) const {
    TrafficPath& p = *path;
    const TrafficStop* found = nullptr;
    gap = kFar;
    for (const TrafficStop& stop : p.lanes[size_t(lane)].stops) {
        // Measured from the front bumper, not the centre, so that the front is what halts at the
        // line. The lane indexes the array directly; OnPhysicsStep has checked it with ValidLane
        // before this runs.
        const float ahead = p.Ahead(lane, distance + halfLength, p.DistanceOf(lane, stop.point));
        if (ahead < range && ahead < gap) {
            gap = ahead;
            found = &stop;
        }
    }
    return found;
}

void TrafficAgent::OnPhysicsStep() {
    const float dt = time().deltaTime;
    if (!path->ValidLane(lane)) return;
    // Moves first, because TrackStill compares the position that PlaceAt has just stored.
    Move(dt);
    TrackStill(dt);
}

void TrafficAgent::Move(float dt) {
    const float allowed = std::max(0.0f, std::min(maxSpeed, AllowedSpeed()));
    // Speeding up is limited by the acceleration, while slowing down takes effect at once. The gap
    // shrinks step by step, and the limit taken from it shrinks smoothly too.
    if (currentSpeed < allowed)
        currentSpeed = std::min(allowed, currentSpeed + acceleration * dt);
    else
        currentSpeed = allowed;  // the allowed speed already follows the braking curve
    if (currentSpeed > 0) PlaceAt(distance + currentSpeed * dt);
}

void TrafficAgent::TrackStill(float dt) {
    const eng::Vec3 pos = pos_;
    // The anchor moves only once the agent is more than 2 m from it, so a walker at 1.3 m/s still
    // collects about 1.5 s between resets. Small values therefore do not mean a blocked agent.
    if (glm::length(pos - stillAt_) > kStillRadius) {
        stillAt_ = pos;
        stillFor_ = 0;
    } else {
        stillFor_ += dt;
        longestStill_ = std::max(longestStill_, stillFor_);
    }
}

// --- TrafficVehicle ---

void TrafficVehicle::Bind(eng::FieldVisitor& f) {
    TrafficAgent::Bind(f);
    ENG_FIELD(f, insideCrossing);
    ENG_FIELD(f, lookAhead, "m");
    ENG_FIELD(f, patience, "s");
}

bool TrafficVehicle::MayPass(const TrafficStop& stop) {
    const SemaphoreMovementSide* side = stop.side.TryGet();
    if (!side) return true;  // a stop without a crossing side holds no one
    // A turning vehicle passes on its arrow without looking at the crosswalk. On plain green it
    // waits only while people are both counted on the crosswalk and moving.
    if (stop.turn) {
        if (side->ArrowMoveState()) return true;
        // A turn on the plain green yields to the people walking on the crosswalk it crosses.
        return side->ForwardMoveState() && !(side->PassersbiesOnCrosswalk() > 0 && side->IsPassersbiesMoving());
    }
    return side->ForwardMoveState();
}

float TrafficVehicle::AllowedSpeed() {
    const float dt = time().deltaTime;
    float allowed = maxSpeed;

    // The stop line ahead, unless the vehicle is already in the crossing or too close to stop.
    float stopGap = kFar;
    if (const TrafficStop* stop = NextStop(lookAhead, stopGap); stop && !insideCrossing) {
        // Tests against twice the comfortable braking. At 7 m/s and 6 m/s² the limit is 49 / 24,
        // about 2 m; a vehicle nearer than that when the light changes drives on instead of
        // halting past the line.
        const bool canStop = stopGap >= currentSpeed * currentSpeed / (2.0f * deceleration * 2.0f);
        // Turning traffic also yields to the player's machines in or near the crossing.
        const bool yield = stop->turn && MachineNear(*stop, 18.0f);
        // Aims 0.3 m short of the line. The second branch also serves a vehicle too close to stop:
        // a flickering side halves its top speed, from 7 to 3.5 m/s for a car.
        if ((!MayPass(*stop) || yield) && canStop) allowed = std::min(allowed, StoppingSpeed(stopGap - 0.3f));
        else if (stop->side && stop->side->flicker) allowed = std::min(allowed, maxSpeed * 0.5f);
    }

    allowed = std::min(allowed, StoppingSpeed(GapToLeader() - minGap));

    // Anything else in the way: the player's machines always; other agents unless waiting has gone on too long.
    ignoreAgentsFor_ = std::max(0.0f, ignoreAgentsFor_ - dt);
    const float machines = ObstacleAhead(false);
    const float agents = ignoreAgentsFor_ > 0 ? kFar : ObstacleAhead(true);
    allowed = std::min(allowed, StoppingSpeed(machines - minGap));
    const float byAgents = StoppingSpeed(agents - minGap);
    // Time counts only while other agents alone hold the vehicle; a red light, a leader or a
    // machine brings `allowed` down to zero and resets the count. Past `patience` the agents found
    // by ObstacleAhead are ignored for 3 s, but the leader and the machines still apply.
    if (byAgents < 0.05f && allowed > 0.05f) {
        blockedFor_ += dt;
        if (blockedFor_ > patience) {
            ignoreAgentsFor_ = 3.0f;
            blockedFor_ = 0;
        }
    } else {
        blockedFor_ = 0;
    }
    if (ignoreAgentsFor_ <= 0) allowed = std::min(allowed, byAgents);
    return allowed;
}

bool TrafficVehicle::MachineNear(const TrafficStop& stop, float radius) const {
    const SemaphoreMovementSide* side = stop.side.TryGet();
    if (!side) return false;
    const eng::Vec3 at = side->transform().position();
    for (const eng::Bounds& b : DynamicBounds(runtime())) {
        // Distance on the ground from the side's position to the nearest point of the box, with 0
        // on an axis where the position lies within it. Offsets of 6 and 8 m give 100, under the
        // 324 of an 18 m radius.
        const float dx = std::max({b.min().x - at.x, 0.0f, at.x - b.max().x});
        const float dz = std::max({b.min().z - at.z, 0.0f, at.z - b.max().z});
        if (dx * dx + dz * dz < radius * radius) return true;
    }
    return false;
}

float TrafficVehicle::ObstacleAhead(bool includeAgents) const {
    const eng::Vec3 pos = Position();
    const eng::Vec3 fwd3 = Forward();
    eng::Vec2 d(fwd3.x, fwd3.z);
    const float n = glm::length(d);
    if (n < 1e-4f) return kFar;
    d /= n;
    const eng::Vec2 right(d.y, -d.x);
    const eng::Vec2 front = eng::Vec2(pos.x, pos.z) + d * halfLength;
    const float range = lookAhead;
    float best = kFar;
    if (includeAgents) {
        for (TrafficAgent* other : All(&runtime())) {
            if (other == this) continue;
            if (other->path.TryGet() == path.TryGet() && other->lane == lane) continue;  // the leader rule covers it
            const eng::Vec3 op = other->Position();
            const eng::Vec2 rel = eng::Vec2(op.x, op.z) - front;
            const float along = glm::dot(rel, d);
            // Drops agents wholly behind the front bumper or beyond the range, before the costlier
            // sideways test.
            if (along < -other->halfLength || along > range + other->halfLength) continue;
            const eng::Vec3 of3 = other->Forward();
            const eng::Vec2 e = glm::normalize(eng::Vec2(of3.x, of3.z) + eng::Vec2(1e-6f, 0));
            const eng::Vec2 ep(e.y, -e.x);
            // The other agent's box is projected on this vehicle's axes. A car of half size 2.0 by
            // 0.9 crossing at a right angle reaches 2.0 m sideways and 0.9 m along, so with its
            // centre 5 m ahead the gap is 4.1 m.
            const float latExtent = std::abs(glm::dot(e, right)) * other->halfLength +
                                    std::abs(glm::dot(ep, right)) * other->halfWidth;
            const float fwdExtent = std::abs(glm::dot(e, d)) * other->halfLength + std::abs(glm::dot(ep, d)) * other->halfWidth;
            if (std::abs(glm::dot(rel, right)) > latExtent + halfWidth + 0.2f) continue;
            best = std::min(best, std::max(0.0f, along - fwdExtent));
        }
        return best;
    }
    for (const eng::Bounds& b : DynamicBounds(runtime())) {
        // Bodies well below the vehicle's base or more than 2.5 m above it are not in its way.
        if (b.max().y < pos.y - 0.5f || b.min().y > pos.y + 2.5f) continue;
        // Growing the box by half the vehicle's width and 0.2 m lets a single ray from the middle
        // of the front stand for the whole width.
        const float grow = halfWidth + 0.2f;
        const float t = RayIntoBox(front, d, eng::Vec2(b.min().x - grow, b.min().z - grow),
                                   eng::Vec2(b.max().x + grow, b.max().z + grow), range);
        best = std::min(best, t);
    }
    return best;
}

// --- Passersby ---

void Passersby::Bind(eng::FieldVisitor& f) {
    TrafficAgent::Bind(f);
    ENG_FIELD(f, insideCrossing);
    ENG_FIELD(f, redLight);
    ENG_FIELD(f, currentState);
    ENG_FIELD(f, previousState);
}

void Passersby::SetState(int s) {
    // Without this return a repeated state would overwrite previousState with the current one on
    // the next step.
    if (s == currentState) return;
    previousState = currentState;
    currentState = s;
}

float Passersby::AllowedSpeed() {
    float allowed = maxSpeed;
    float gap = kFar;
    if (const TrafficStop* stop = NextStop(3.0f, gap)) {
        const SemaphoreMovementSide* side = stop->side.TryGet();
        // Either source can hold the walker: the redLight flag, or the stop's own side. With 4
        // m/s² a walker at 1.3 m/s begins to slow only about 0.26 m from the kerb.
        const bool red = redLight || (side && !side->PeopleMoveState());
        if (red) allowed = std::min(allowed, StoppingSpeed(gap - 0.05f));
    }
    allowed = std::min(allowed, StoppingSpeed(GapToLeader() - minGap));
    SetState(allowed < 0.05f ? Wait : Walk);
    if (!pose_) pose_ = gameObject().GetComponent<WalkerPose>();
    // Runs before Move changes currentSpeed, so the pose gets the speed of the previous step.
    if (auto* pose = pose_.TryGet()) pose->speed = currentSpeed;
    return allowed;
}

// --- StandingPassersby and WalkerPose ---

void StandingPassersby::OnFrame() {
    phase_ += time().deltaTime * swayRate;
    // This is a turning rate in degrees a second, not an angle. At half a turn a second it adds up
    // to a sway of about 3.8 degrees and back.
    const float yaw = 6.0f * std::sin(phase_ * 6.2831853f);
    auto r = transform().localEulerAngles();
    transform().SetLocalEulerAngles(eng::Vec3(r.x, r.y + yaw * time().deltaTime, r.z));
}

void WalkerPose::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, legL);
    ENG_FIELD(f, legR);
    ENG_FIELD(f, armL);
    ENG_FIELD(f, armR);
    ENG_FIELD(f, stride, "m");
    ENG_FIELD(f, swing, "deg");
    ENG_FIELD(f, speed, "m/s");
}

void WalkerPose::OnFrame() {
    // The cycle advances with the distance walked, so the feet keep pace with the ground: 1.3 m/s
    // over a 1.4 m stride is about 0.93 cycles a second. A stride of 0 would divide by zero and
    // leaves the cycle alone.
    if (stride > 0) cycle_ = std::fmod(cycle_ + speed * time().deltaTime / stride, 1.0f);
    // Full swing is reached at 1 m/s; at 0.5 m/s the 30 degrees become 15.
    const float moving = std::min(1.0f, speed / 1.0f);
    const float a = swing * moving * std::sin(cycle_ * 6.2831853f);
    if (a == 0 && atRest_) return;  // standing: the limbs already hang straight
    atRest_ = a == 0;
    // Each arm swings against the leg on its own side, at 80 % of its angle.
    legL->SetLocalEulerAngles(eng::Vec3(a, 0, 0));
    legR->SetLocalEulerAngles(eng::Vec3(-a, 0, 0));
    armL->SetLocalEulerAngles(eng::Vec3(-a * 0.8f, 0, 0));
    armR->SetLocalEulerAngles(eng::Vec3(a * 0.8f, 0, 0));
}

}  // namespace world
