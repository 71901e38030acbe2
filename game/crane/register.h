#pragma once
#include "platform/core/registry.h"

/// Registers the crane truck's components: carrier, upper works and outriggers.
void RegisterCraneComponents(eng::ComponentRegistry& registry);
