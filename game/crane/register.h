#pragma once
#include "platform/core/registry.h"

namespace crane {

/// Registers the crane truck's components: carrier, upper works and outriggers.
void RegisterCraneComponents(eng::ComponentRegistry& registry);

}  // namespace crane
