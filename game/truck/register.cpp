#include "game/truck/register.h"

#include "game/truck/LampGlass.h"
#include "game/truck/ZelkTrailer.h"
#include "game/truck/ZelkTruckController.h"
#include "game/truck/truck_buttons.h"

void RegisterTruckComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZelkTruckController>();
    registry.Register<ZelkTrailer>();
    registry.Register<TruckButtons>();
    registry.Register<LampGlass>();
}
