#pragma once
// aclan: the game's own operation on the scene loader: load the game scene "dozer" behind the
// loading screen, exactly as the loader loads any entry by name.

#include "platform/services/scene_loader.h"

namespace flow {

/// Loads the loader's entry "dozer"; nothing happens when the loader has no such entry.
void aclan(eng::SceneLoader& loader);

}  // namespace flow
