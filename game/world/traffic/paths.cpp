/*
 * Turns each lane's points into a closed loop in world space and answers questions about it by
 * distance in metres. Measure builds the tables of points and running distances, and SegmentAt
 * looks a distance up in them for PointAt and DirectionAt. Separately, Join and Leave keep a list
 * of plain agent pointers per lane, so an agent has to leave before it is destroyed.
 */
#include "game/world/traffic/paths.h"

#include <algorithm>
#include <cmath>

#include "game/world/semaphore_movement_side.h"
#include "game/world/traffic/spawn.h"

namespace world {

void TrafficStop::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, point);
    ENG_FIELD(f, side);
    ENG_FIELD(f, turn);
    ENG_FIELD(f, crossEnd);
}

void TrafficLane::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, points);
    ENG_FIELD(f, stops);
}

void TrafficPath::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, lanes);
    ENG_FIELD(f, spawnPoints);
}

void TrafficPath::Measure() {
    cumulative_.assign(lanes.size(), {});
    world_.assign(lanes.size(), {});
    agents_.resize(lanes.size());
    const eng::Mat4 toWorld = transform().LocalToWorld();
    for (size_t l = 0; l < lanes.size(); ++l) {
        for (const eng::Vec3& p : lanes[l].points) world_[l].push_back(eng::Vec3(toWorld * eng::Vec4(p, 1.0f)));
        const auto& pts = world_[l];
        auto& c = cumulative_[l];
        if (pts.size() < 2) continue;
        float total = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            c.push_back(total);
            // The modulo joins the last point to the first: a square with 10 m sides gives 0, 10,
            // 20, 30, 40, one entry more than it has points.
            total += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
        }
        c.push_back(total);
        // An empty table marks a lane without length: Length returns 0 for it, and callers then
        // stay out of SegmentAt.
        if (!(total > 0)) c.clear();
    }
}

float TrafficPath::Length(int lane) const {
    if (lane < 0 || lane >= int(cumulative_.size()) || cumulative_[size_t(lane)].empty()) return 0;
    return cumulative_[size_t(lane)].back();
}

// Needs a lane of positive length and writes the wrapped distance back to `s`. On the 40 m square,
// -5 becomes 35 and lies in segment 3, from the last point to the first.
int TrafficPath::SegmentAt(int lane, float& s) const {
    const auto& c = cumulative_[size_t(lane)];
    const float len = c.back();
    s = std::fmod(s, len);
    if (s < 0) s += len;
    // The loop's total is left out of the search, so the result stays a valid segment even if
    // rounding makes `s` equal to it.
    auto it = std::upper_bound(c.begin(), c.end() - 1, s);
    return int(it - c.begin()) - 1;
}

eng::Vec3 TrafficPath::PointAt(int lane, float s) const {
    if (Length(lane) <= 0) return transform().position();
    const int i = SegmentAt(lane, s);
    const auto& pts = world_[size_t(lane)];
    const auto& c = cumulative_[size_t(lane)];
    const eng::Vec3 a = pts[size_t(i)], b = pts[(size_t(i) + 1) % pts.size()];
    const float segLen = c[size_t(i) + 1] - c[size_t(i)];
    const float t = segLen > 0 ? (s - c[size_t(i)]) / segLen : 0.0f;
    return a + (b - a) * t;
}

eng::Vec3 TrafficPath::DirectionAt(int lane, float s) const {
    if (Length(lane) <= 0) return transform().forward();
    const int i = SegmentAt(lane, s);
    const auto& pts = world_[size_t(lane)];
    const eng::Vec3 w = pts[(size_t(i) + 1) % pts.size()] - pts[size_t(i)];
    const float n = glm::length(w);
    return n > 0 ? w / n : transform().forward();
}

float TrafficPath::DistanceOf(int lane, int index) const {
    if (Length(lane) <= 0) return 0;
    const auto& c = cumulative_[size_t(lane)];
    const int n = int(c.size()) - 1;
    // Wraps both ways: with 4 points, index -1 means point 3 and 4 means point 0.
    return c[size_t(((index % n) + n) % n)];
}

float TrafficPath::Ahead(int lane, float from, float to) const {
    const float len = Length(lane);
    if (len <= 0) return 0;
    // On a 40 m lane, from 35 to 5 gives -30 here, then 10 m across the seam.
    float d = std::fmod(to - from, len);
    if (d < 0) d += len;
    return d;
}

void TrafficPath::Join(int lane, TrafficAgent* a) {
    if (lane < 0) return;
    if (size_t(lane) >= agents_.size()) agents_.resize(size_t(lane) + 1);
    agents_[size_t(lane)].push_back(a);
}

void TrafficPath::Leave(int lane, TrafficAgent* a) {
    if (lane < 0 || size_t(lane) >= agents_.size()) return;
    auto& v = agents_[size_t(lane)];
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
}

const std::vector<TrafficAgent*>& TrafficPath::AgentsOn(int lane) const {
    static const std::vector<TrafficAgent*> none;
    return lane >= 0 && size_t(lane) < agents_.size() ? agents_[size_t(lane)] : none;
}

}  // namespace world
