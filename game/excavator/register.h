#pragma once
// Registers the excavator's components by name for scene files.

#include "platform/core/registry.h"

namespace excavator {

void RegisterExcavatorComponents(eng::ComponentRegistry& registry);

}  // namespace excavator
