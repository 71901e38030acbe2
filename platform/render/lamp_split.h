#pragma once
// Which of the frame's lamps light an object per pixel and which per vertex. Lamps cost a
// forward renderer per pixel they touch, so each object takes only its few most important ones
// per pixel (as bright as they are and as near its middle) and the rest per vertex. A lamp whose
// light falls off within the object's vertex spacing would show no pool lit per vertex: it stays
// per pixel whatever the count.

#include <vector>

#include "platform/core/math.h"

namespace eng {

/// A point or spot lamp as the split sees it.
struct LampReach {
    Vec3 pos{0.0f};
    float range = 10.0f;       ///< metres
    float brightness = 1.0f;   ///< intensity times the brightest channel of its colour
    bool spot = false;
    Vec3 axis{0.0f, 0.0f, 1.0f};  ///< spot: the way it shines
    float cosHalfAngle = 1.0f;    ///< spot: cosine of half its cone
};

/// Bit i set: lamp i of the list.
struct LampSplit {
    unsigned pixel = 0;
    unsigned vertex = 0;
};

/// How much lamp `l` matters to the sphere at `centre` with `radius`: 0 when it cannot reach it
/// (out of range, or a spot whose cone misses the sphere).
float LampImportance(const LampReach& l, Vec3 centre, float radius);

/// The lamps (at most 32) that reach the sphere: the `pixelCount` most important per pixel, the
/// rest per vertex, except lamps whose range is under kVertexLampRange times the object's vertex
/// `spacing` (metres), which are per pixel too. Ties keep the list's order.
LampSplit SplitLamps(const std::vector<LampReach>& lamps, Vec3 centre, float radius, int pixelCount, float spacing);
constexpr float kVertexLampRange = 2.0f;

}  // namespace eng
