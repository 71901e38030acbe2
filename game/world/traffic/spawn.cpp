/*
 * Puts traffic agents and standing people on a path's lane and keeps their number within a limit.
 * OnStart spreads the first ones over the lane and queues those whose place is taken; OnFrame then
 * serves the queue one request at a time, once the interval, the limit and Clear allow it. Both go
 * through Spawn, which builds the object, records it for LiveAgents and activates it.
 */
#include "game/world/traffic/spawn.h"

#include <algorithm>
#include <cmath>

#include "game/world/traffic/paths.h"
#include "platform/physics/world.h"

namespace world {

void TrafficSpawnPoint::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, path);
    ENG_FIELD(f, lane);
    ENG_FIELD(f, agent);
    ENG_FIELD(f, start, "m");
    ENG_FIELD(f, initialAgents);
    ENG_FIELD(f, maxAgents);
    ENG_FIELD(f, spawnInterval, "s");
    ENG_FIELD(f, clearance, "m");
    ENG_FIELD(f, aside, "m");
    ENG_FIELD(f, colors);
    ENG_FIELD(f, spawnQueue);
}

void TrafficSpawnPoint::OnStart() {
    // An unknown name is replaced in the field itself, because Spawn reads it again to pick the
    // builder and to name the object.
    if (agent != "Car" && agent != "Bcycle" && agent != "People" && agent != "Standing") {
        eng::Log::Warn("traffic", gameObject().Path() + ": unknown agent \"" + agent + "\", making cars");
        agent = "Car";
    }
    if (auto* physics = runtime().TryGet<eng::PhysicsWorld>()) {
        // Each change of the matrix makes every pair again: set it only where it differs.
        auto ignore = [physics](int a, int b) {
            if (!physics->GetIgnoreLayerCollision(a, b)) physics->IgnoreLayerCollision(a, b);
        };
        ignore(kPeopleLayer, kPeopleLayer);
        // A pedestrian's hit zone looks for vehicles only: not for people, nor for the crossings' volumes.
        for (int layer : {kPeopleLayer, kHitZoneLayer, kCrossingLayer}) ignore(kHitZoneLayer, layer);
    }
    const float len = path->Length(lane);
    const int n = std::clamp(initialAgents, 0, std::max(0, maxAgents));
    for (int i = 0; i < n && len > 0; ++i) {
        PathParams p;
        p.lane = lane;
        // With a 100 m lane, start 90 and four agents, the places are 90, 15, 40 and 65.
        p.start = std::fmod(start + len * float(i) / float(n), len);
        if (Clear(lane, p.start))
            Spawn(p);
        else
            AddToSpawnQueue(p);  // comes when its place on the lane is clear
    }
}

void TrafficSpawnPoint::AddToSpawnQueue(PathParams params) { spawnQueue.push_back(params); }

int TrafficSpawnPoint::LiveAgents() {
    // Objects already being destroyed no longer count, so a replacement need not wait until they
    // are gone.
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const eng::Ref<eng::GameObject>& o) { return !o || o->IsDestroying(); }),
                live_.end());
    return int(live_.size());
}

// Measures both ways round the loop: on a 100 m lane, a place at 2 and an agent at 97 are 95 m
// apart going forward but 5 m going back, too close for a clearance of 6.
bool TrafficSpawnPoint::Clear(int l, float s) const {
    TrafficPath& p = *path;
    for (TrafficAgent* a : p.AgentsOn(l)) {
        const float ahead = p.Ahead(l, s, a->distance), behind = p.Ahead(l, a->distance, s);
        if (std::min(ahead, behind) < clearance) return false;
    }
    return true;
}

void TrafficSpawnPoint::OnFrame() {
    if (spawnQueue.empty()) return;
    const double now = time().time;
    if (now - lastSpawn_ < spawnInterval) return;
    if (LiveAgents() >= maxAgents) return;
    // Copied, since the entry is erased before Spawn uses it. Requests behind the front one wait
    // until its place is clear.
    const PathParams params = spawnQueue.front();
    // A negative lane or start in a request stands for this spawn point's own value.
    const int l = params.lane >= 0 ? params.lane : lane;
    const float s = params.start >= 0 ? params.start : start;
    if (!path->ValidLane(l) || !Clear(l, s)) return;  // wait for the lane to clear
    spawnQueue.erase(spawnQueue.begin());
    Spawn(params);
    // Only spawns from the queue restart the interval; those made in OnStart do not.
    lastSpawn_ = now;
}

eng::GameObject* TrafficSpawnPoint::Spawn(const PathParams& params) {
    // Colours go round by the running count: with three of them, the fourth agent gets the first
    // again.
    const eng::Color paint = colors.empty() ? eng::Colors::White : colors[size_t(spawned_) % colors.size()];
    eng::GameObject& obj = agent == "People"     ? BuildPeople(gameObject(), paint)
                           : agent == "Standing" ? BuildPeople(gameObject(), paint, false)
                           : agent == "Bcycle"   ? BuildBicycle(gameObject(), paint)
                                                 : BuildCar(gameObject(), paint);
    obj.name = agent + std::to_string(spawned_);
    ++spawned_;
    live_.emplace_back(&obj);
    auto* a = obj.GetComponent<TrafficAgent>();
    if (!a) {
        // Standing people take their place on the lane once, facing along it.
        TrafficPath& p = *path;
        const int l = params.lane >= 0 ? params.lane : lane;
        const float s = params.start >= 0 ? params.start : start;
        const eng::Vec3 dir = p.DirectionAt(l, s);
        // The small offset keeps normalize from dividing by zero where the lane runs straight up
        // or down.
        const eng::Vec3 right = glm::normalize(glm::cross(eng::Dir::Up, dir) + eng::Vec3(1e-6f, 0, 0));
        // Aside of the lane, facing it.
        obj.transform().SetPositionAndRotation(p.PointAt(l, s) - right * aside,
                                               eng::LookRotation(aside >= 0 ? right : -right, eng::Dir::Up));
        obj.SetActive(true);
        return &obj;
    }
    a->path = path;
    a->lane = params.lane >= 0 ? params.lane : lane;
    a->distance = params.start >= 0 ? params.start : start;
    obj.SetActive(true);  // built inactive: its creation steps run now, with the lane known
    a->PlaceAt(a->distance);
    return &obj;
}

}  // namespace world
