#pragma once
// Registers the ambient world's components: traffic lights, crossing sides, the city
// traffic, pedestrians' knock-down, holographic props, gates, doors and small props.

#include "platform/core/registry.h"

namespace world {

void RegisterWorldComponents(eng::ComponentRegistry& registry);

}  // namespace world
