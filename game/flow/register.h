#pragma once
// Registers the game-flow components and the scene loader's "aclan" operation.

#include "platform/core/registry.h"

namespace flow {

void RegisterFlowComponents(eng::ComponentRegistry& registry);

}  // namespace flow
