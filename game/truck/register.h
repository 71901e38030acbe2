#pragma once
// Registers the truck and trailer components by name for scene files.

#include "platform/core/registry.h"

namespace truck {

void RegisterTruckComponents(eng::ComponentRegistry& registry);

}  // namespace truck
