/*
 * Adds each control component type to the registry the caller passes in, one Register call per
 * type; it keeps no state of its own, so a new component type of this area needs both its include
 * and its line here.
 */
#include "game/control/register.h"

#include "game/control/cabin.h"
#include "game/control/camera_orbit_ex.h"
#include "game/control/camera_zelk.h"
#include "game/control/menu_scene_sym.h"
#include "game/control/camera_adjusters.h"

namespace control {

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

}  // namespace control
