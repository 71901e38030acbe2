/*
 * Scans forward for the two keys around t and blends their values and slopes with the cubic
 * Hermite basis. Keys are expected in ascending time.
 */
#include "game/hydraulics/movement_curve.h"

namespace hydraulics {
void CurveKey::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, time);
    ENG_FIELD(f, value);
    ENG_FIELD(f, inTangent);
    ENG_FIELD(f, outTangent);
}

void MovementCurve::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, keys); }

float MovementCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        if (span <= 0) return b.value;  // keys out of order or on one time: take the later one
        const float s = (t - a.time) / span;
        const float s2 = s * s, s3 = s2 * s;
        // Slopes are per unit of time while s runs 0..1, hence the factor span. The default curve
        // at t = 0.5 gives 0 + 0.125 + 0.5 - 0.125 = 0.5.
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
    }
    return keys.back().value;
}

}  // namespace hydraulics
