#pragma once
// Colours of the buttons' pictures, by the state they show. Every machine's panels use these.

#include "platform/core/math.h"

namespace shared {
/// A toggle that is on (lights, turn signal, coupling ready).
constexpr eng::Color kOn{0.28235295f, 1.0f, 0.29803923f, 0.9607843f};
/// A toggle that is off; a button at rest.
constexpr eng::Color kOff{1.0f, 1.0f, 1.0f, 0.9607843f};
/// Running motion, selected corner.
constexpr eng::Color kActive{0.0f, 1.0f, 0.007843138f, 1.0f};
/// Motion released, deselected corner.
constexpr eng::Color kIdle{1.0f, 0.7254902f, 0.0f, 1.0f};
/// The crane's power button while the crane is on.
constexpr eng::Color kPowerOn{0.3372549f, 0.99215686f, 0.3137255f, 1.0f};
/// Brake button while the brake key is held, and released.
constexpr eng::Color kBrakeHeld{1.0f, 0.2509804f, 0.2509804f, 0.9607843f};
constexpr eng::Color kBrakeFree = kOff;
}  // namespace shared
