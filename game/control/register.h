#pragma once
// Registers the machine switcher, the orbit cameras, the chase-camera adjusters and the cab.

#include "platform/core/registry.h"

namespace control {

void RegisterControlComponents(eng::ComponentRegistry& registry);

}  // namespace control
