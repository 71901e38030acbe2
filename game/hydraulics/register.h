#pragma once
// Registers the hydraulic parts and their controllers by name for scene files.

#include "platform/core/registry.h"

namespace hydraulics {
void RegisterHydraulicsComponents(eng::ComponentRegistry& registry);

}  // namespace hydraulics
