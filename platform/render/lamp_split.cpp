/*
 * Scores each lamp against an object's bounding sphere, sorts by score and deals the lamps into
 * two bit masks, per pixel and per vertex. Lamps scoring zero appear in neither mask.
 */
#include "platform/render/lamp_split.h"

#include <algorithm>
#include <cmath>

namespace eng {

float LampImportance(const LampReach& l, Vec3 centre, float radius) {
    Vec3 to = centre - l.pos;
    float d = glm::length(to), reach = std::max(l.range, 0.0f) + std::max(radius, 0.0f);
    // Written negated so that a zero reach or a NaN distance also returns 0, before `d / reach` is
    // computed.
    if (!(d < reach)) return 0.0f;
    if (l.spot && d > radius) {
        // The cone misses the sphere when the angle to its middle exceeds half the cone plus the
        // angle the sphere takes up from the lamp.
        float toCentre = std::acos(std::clamp(glm::dot(to / d, l.axis), -1.0f, 1.0f));
        float half = std::acos(std::clamp(l.cosHalfAngle, -1.0f, 1.0f));
        if (toCentre > half + std::asin(std::min(radius / d, 1.0f))) return 0.0f;
    }
    // With range 8, radius 2 and distance 5, f is 0.5 and the score a quarter of the brightness.
    float f = 1.0f - d / reach;
    return std::max(l.brightness, 0.0f) * f * f;
}

LampSplit SplitLamps(const std::vector<LampReach>& lamps, Vec3 centre, float radius, int pixelCount, float spacing) {
    struct Scored {
        float score;
        unsigned index;
    };
    Scored scored[32];
    unsigned n = 0;
    // The masks hold 32 bits, so later lamps are ignored.
    for (unsigned i = 0; i < lamps.size() && i < 32; ++i) {
        float s = LampImportance(lamps[i], centre, radius);
        if (s > 0.0f) scored[n++] = {s, i};
    }
    std::stable_sort(scored, scored + n, [](const Scored& a, const Scored& b) { return a.score > b.score; });
    LampSplit split;
    int pixels = 0;
    for (unsigned k = 0; k < n; ++k) {
        unsigned bit = 1u << scored[k].index;
        bool coarse = lamps[scored[k].index].range < kVertexLampRange * spacing;
        if (coarse || pixels < pixelCount) {
            split.pixel |= bit;
            // Short-range lamps use up the count too: with pixelCount 2, one ranked first leaves
            // room for one ordinary lamp.
            ++pixels;
        } else {
            split.vertex |= bit;
        }
    }
    return split;
}

}  // namespace eng
