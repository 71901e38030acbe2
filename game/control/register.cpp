#include "game/control/register.h"

#include "game/control/Cabin.h"
#include "game/control/CameraOrbitEx.h"
#include "game/control/CameraZelk.h"
#include "game/control/MenuSceneSym.h"
#include "game/control/camera_adjusters.h"

// The chase camera the adjusters tune comes with them.
void RegisterControlComponents(eng::ComponentRegistry& registry) {
    registry.Register<eng::ChaseCamera>();
    registry.Register<MenuSceneSym>();
    registry.Register<CameraZelk>();
    registry.Register<CameraOrbitEx>();
    registry.Register<kameraacisi>();
    registry.Register<kamerayuksek>();
    registry.Register<kameravinc>();
    registry.Register<dozerkamera>();
    registry.Register<paletcamera>();
    registry.Register<Cabin>();
}
