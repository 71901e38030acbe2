/*
 * Adds each crane component type to the registry it is given, from the truck's own parts and the
 * load it lifts to the player's readouts, hook camera and marker; a new component type of this
 * area needs its line here.
 */
#include "game/crane/register.h"

#include "game/crane/cargo.h"
#include "game/crane/zelk_compact_cable.h"
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "game/crane/crane_guides.h"
#include "game/crane/hook_view.h"

namespace crane {

void RegisterCraneComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZelkCompactCar>();
    registry.Register<ZelkCompactCrane>();
    registry.Register<ZelkCompactSupport>();
    registry.Register<ZelkCompactHook>();
    registry.Register<Cargo>();
    registry.Register<ZelkCompactCable>();
    registry.Register<HookHeight>();
    registry.Register<HookCamera>();
    registry.Register<LoadMoment>();
    registry.Register<CraneGuide>();
}

}  // namespace crane
