#pragma once
// Registers the platform service components (the scene loader).

#include "platform/core/registry.h"

namespace eng {

/// Adds SceneLoader to `registry`.
void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace eng
