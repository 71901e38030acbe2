#pragma once
// A curve of keys (time, value, in and out slopes) evaluated with cubic Hermite
// segments; before the first key and after the last it holds the end values.
// The default is the straight line through (0, 0) and (1, 1).

#include <vector>

#include "platform/core/fields.h"

namespace hydraulics {
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    void Bind(eng::FieldVisitor& f);
};

struct MovementCurve {
    std::vector<CurveKey> keys{{0, 0, 1, 1}, {1, 1, 1, 1}};
    void Bind(eng::FieldVisitor& f);
    /// Value at `t`; 0 for a curve without keys.
    float Evaluate(float t) const;
};

}  // namespace hydraulics
