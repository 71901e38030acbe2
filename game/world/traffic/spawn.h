#pragma once
// Spawn points of the city traffic: each keeps a queue of spawn requests and turns them
// into agents on its lane, as long as the lane is clear at the spawn place and the
// number of its agents stays within its limit. At the start it fills its lane.

#include <string>
#include <vector>

#include "game/world/traffic/agents.h"

namespace world {

class TrafficSpawnPoint : public eng::Component {
    ENG_COMPONENT(TrafficSpawnPoint)
public:
    eng::Ref<TrafficPath> path;
    int lane = 0;
    /// "Car", "Bcycle", "People" or "Standing" (pedestrians that stand and idle where they are placed on the lane).
    std::string agent = "Car";
    float start = 0;          ///< metres along the lane where replacements appear
    int initialAgents = 0;    ///< spread along the lane at the start
    int maxAgents = 4;        ///< live agents of this spawn point at most
    float spawnInterval = 2;  ///< seconds between two spawns from the queue
    float clearance = 6;      ///< metres of free lane a new agent needs
    float aside = 0;          ///< standing people: metres to the lane's left (negative: right), off the walkers' way
    std::vector<eng::Color> colors;
    std::vector<PathParams> spawnQueue;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    /// Asks for one more agent.
    void AddToSpawnQueue(PathParams params);
    /// Agents of this spawn point now in the scene.
    int LiveAgents();
    /// Agents made so far.
    int Spawned() const { return spawned_; }

private:
    bool Clear(int lane, float s) const;
    eng::GameObject* Spawn(const PathParams& params);
    std::vector<eng::Ref<eng::GameObject>> live_;
    double lastSpawn_ = -1e9;
    int spawned_ = 0;
};

/// Builders of the agents' objects, with their bodies, colliders, tags and looks.
eng::GameObject& BuildCar(eng::GameObject& parent, eng::Color paint);
eng::GameObject& BuildBicycle(eng::GameObject& parent, eng::Color paint);
/// A walking pedestrian, or with `walking` false one that stands and idles.
eng::GameObject& BuildPeople(eng::GameObject& parent, eng::Color clothes, bool walking = true);

}  // namespace world
