#include "app/register_components.h"

#include "platform/audio/register.h"

// Each layer with components adds its registration call here.

void RegisterAllComponents(eng::ComponentRegistry& registry) {
    eng::RegisterAudioComponents(registry);
}
