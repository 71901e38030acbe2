#pragma once
// Registers the backhoe loader's components by name for scene files.

#include "platform/core/registry.h"

namespace backhoe {
void RegisterBackhoeComponents(eng::ComponentRegistry& registry);

}  // namespace backhoe
