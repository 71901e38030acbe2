#pragma once
// Registers the interface components.

#include "platform/core/registry.h"

namespace eng {

/// Adds Canvas, UiRect, Image, Text, Button, Slider, Toggle, Dropdown, Joystick, AxisButton
/// and SteeringWheel to `registry`.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace eng
