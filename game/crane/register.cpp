#include "game/crane/register.h"

#include "game/crane/Cargo.h"
#include "game/crane/ZelkCompactCable.h"
#include "game/crane/ZelkCompactCar.h"
#include "game/crane/ZelkCompactCrane.h"
#include "game/crane/ZelkCompactHook.h"
#include "game/crane/ZelkCompactSupport.h"
#include "game/crane/hook_view.h"

void RegisterCraneComponents(eng::ComponentRegistry& registry) {
    registry.Register<ZelkCompactCar>();
    registry.Register<ZelkCompactCrane>();
    registry.Register<ZelkCompactSupport>();
    registry.Register<ZelkCompactHook>();
    registry.Register<Cargo>();
    registry.Register<ZelkCompactCable>();
    registry.Register<HookHeight>();
    registry.Register<HookCamera>();
}
