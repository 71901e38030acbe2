#include "game/excavator/register.h"

#include "game/excavator/ExcavatorScript.h"
#include "game/excavator/ResetSpeed.h"
#include "game/excavator/buyukdozer.h"

void RegisterExcavatorComponents(eng::ComponentRegistry& registry) {
    registry.Register<ExcavatorScript>();
    registry.Register<ResetSpeed>();
    registry.Register<buyukdozer>();
}
