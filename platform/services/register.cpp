/*
 * Makes the scene loader and both ad components known to the registry the caller passes in.
 */
#include "platform/services/register.h"

#include "platform/services/ads.h"
#include "platform/services/scene_loader.h"

namespace eng {

void RegisterServiceComponents(ComponentRegistry& registry) {
    registry.Register<SceneLoader>();
    registry.Register<AdScreen>();
    registry.Register<AdBillboard>();
}

}  // namespace eng
