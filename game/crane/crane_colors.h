#pragma once
// Picture colours the crane's panels share.

#include "platform/core/math.h"

namespace crane_colors {
/// Running motion, selected corner.
constexpr eng::Color kActive{0.0f, 1.0f, 0.007843138f, 1.0f};
/// Motion released, deselected corner.
constexpr eng::Color kIdle{1.0f, 0.7254902f, 0.0f, 1.0f};
/// Power button while the crane is on.
constexpr eng::Color kPowerOn{0.3372549f, 0.99215686f, 0.3137255f, 1.0f};
/// Brake button while the brake key is held, and released.
constexpr eng::Color kBrakeHeld{1.0f, 0.2509804f, 0.2509804f, 0.9607843f};
constexpr eng::Color kBrakeFree{1.0f, 1.0f, 1.0f, 0.9607843f};
}  // namespace crane_colors
