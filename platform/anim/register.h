#pragma once
#include "platform/core/registry.h"

namespace eng {

/// Registers the animator by name for scene files.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace eng
