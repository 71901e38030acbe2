/*
 * Starts the game scene after checking that the loader has its entry.
 */
#include "game/flow/aclan.h"

namespace flow {

namespace {
constexpr const char* kGameScene = "dozer";
}

void aclan(eng::SceneLoader& loader) {
    if (loader.FindEntry(kGameScene)) loader.LoadScene(kGameScene);
}

}  // namespace flow
