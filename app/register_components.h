#pragma once
#include "platform/core/registry.h"

/// Registers every component type of the platform and the game by name, for scene files.
void RegisterAllComponents(eng::ComponentRegistry& registry);
