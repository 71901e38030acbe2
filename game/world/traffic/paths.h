#pragma once
// The city traffic's paths: lanes for cars and bicycles and sidewalks for pedestrians,
// kept as data in the scene. A path holds one or more lanes; each lane is a closed loop
// of points (in the path object's space) with the stop lines on it. Agents on a lane are
// kept in a list so that each can see the one ahead of it.

#include <vector>

#include "platform/core/core.h"

namespace world {

class SemaphoreMovementSide;
class TrafficSpawnPoint;
class TrafficAgent;

/// A place on a lane where traffic may have to wait: a stop line before a crossing side
/// (cars and bicycles) or the kerb of a crosswalk (pedestrians).
struct TrafficStop {
    int point = 0;  ///< index of the lane point the stop stands at
    eng::Ref<SemaphoreMovementSide> side;
    bool turn = false;  ///< cars turn here: the arrow lets them go
    /// Pedestrians: the crosswalk ends at this point; walking on past the stop, the light is not read again.
    int crossEnd = 0;
    void Bind(eng::FieldVisitor& f);
};

struct TrafficLane {
    std::vector<eng::Vec3> points;
    std::vector<TrafficStop> stops;
    void Bind(eng::FieldVisitor& f);
};

class TrafficPath : public eng::Component {
    ENG_COMPONENT(TrafficPath)
public:
    std::vector<TrafficLane> lanes;
    /// One spawn point per lane, by lane index: where replacements of the lane's agents come from.
    std::vector<eng::Ref<TrafficSpawnPoint>> spawnPoints;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override { Measure(); }

    /// Lane length, metres (0 for a lane with fewer than two points or an unknown lane).
    float Length(int lane) const;
    /// World position at `s` metres along the lane (wrapped); and the lane's direction there.
    eng::Vec3 PointAt(int lane, float s) const;
    eng::Vec3 DirectionAt(int lane, float s) const;
    /// Distance along the lane of point `index`.
    float DistanceOf(int lane, int index) const;
    /// Metres from `from` forward to `to` along a closed lane, 0..length.
    float Ahead(int lane, float from, float to) const;

    /// Agents on each lane (kept by the agents themselves).
    void Join(int lane, TrafficAgent* a);
    void Leave(int lane, TrafficAgent* a);
    const std::vector<TrafficAgent*>& AgentsOn(int lane) const;
    bool ValidLane(int lane) const { return lane >= 0 && lane < int(lanes.size()) && Length(lane) > 0; }

private:
    void Measure();
    int SegmentAt(int lane, float& s) const;
    std::vector<std::vector<float>> cumulative_;  // per lane: distance at each point, then the loop's length
    std::vector<std::vector<eng::Vec3>> world_;   // per lane: the points in world space (paths do not move)
    std::vector<std::vector<TrafficAgent*>> agents_;
};

}  // namespace world
