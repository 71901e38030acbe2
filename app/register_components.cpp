#include "app/register_components.h"

// Each layer with components adds its registration call here.

void RegisterAllComponents(eng::ComponentRegistry& registry) {
    (void)registry;
}
