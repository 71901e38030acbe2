#include "platform/services/register.h"

#include "platform/services/scene_loader.h"

namespace eng {

void RegisterServiceComponents(ComponentRegistry& registry) { registry.Register<SceneLoader>(); }

}  // namespace eng
