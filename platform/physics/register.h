#pragma once
#include "platform/core/registry.h"

namespace eng {

/// Registers the physics components by name for scene files.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
