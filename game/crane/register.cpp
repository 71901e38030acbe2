#include "game/crane/register.h"

#include "game/crane/ZelkCompactCar.h"
#include "game/crane/ZelkCompactCrane.h"
#include "game/crane/ZelkCompactSupport.h"

void RegisterCraneComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZelkCompactCar>();
    registry.Register<ZelkCompactCrane>();
    registry.Register<ZelkCompactSupport>();
}
