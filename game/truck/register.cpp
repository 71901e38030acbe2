/*
 * Hands the component types of the truck library to the registry; a type left out here is not
 * registered by this function.
 */
#include "game/truck/register.h"

#include "game/truck/lamp_glass.h"
#include "game/truck/zelk_trailer.h"
#include "game/truck/zelk_truck_controller.h"
#include "game/truck/truck_buttons.h"

namespace truck {

void RegisterTruckComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZelkTruckController>();
    registry.Register<ZelkTrailer>();
    registry.Register<TruckButtons>();
    registry.Register<LampGlass>();
}

}  // namespace truck
