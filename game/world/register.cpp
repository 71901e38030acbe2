/*
 * Gives the registry the world's component classes, one Register call per class with the type as
 * template argument, and keeps no state of its own.
 */
#include "game/world/register.h"

#include "game/world/gates.h"
#include "game/world/holo.h"
#include "game/world/semaphore_movement_side.h"
#include "game/world/npc_stats.h"
#include "game/world/semaphore_system.h"
#include "game/world/t_semaphore_system.h"
#include "game/world/traffic/paths.h"
#include "game/world/traffic/spawn.h"

namespace world {

void RegisterWorldComponents(eng::ComponentRegistry& registry) {
    registry.Register<TLGraphicsControl>();
    registry.Register<ViewCarSemaphore>();
    registry.Register<ViewPeopleSemaphore>();
    // The abstract SemaphoreSystem base is left out, since its pure virtual phases mean no object
    // of it can exist. Its concrete subclasses are listed separately, even where one extends
    // another, as TogetherArrowSemaphoreSystem does StandardSemaphoreSystem.
    registry.Register<OneWaySemaphoreSystem>();
    registry.Register<StandardSemaphoreSystem>();
    registry.Register<TogetherArrowSemaphoreSystem>();
    // This one derives from eng::Component directly, so it needs its own entry and shares no phase
    // code with the classes above.
    registry.Register<TSemaphoreSystem>();
    registry.Register<LightManager>();
    registry.Register<SemaphoreMovementSide>();
    registry.Register<NPCStats>();
    registry.Register<HoloSign>();
    registry.Register<HoloBanner>();
    registry.Register<AnimateIt>();
    registry.Register<AnimateIt2>();
    registry.Register<Traffic>();
    registry.Register<GateRemote>();
    registry.Register<Door_ID>();
    registry.Register<WH_Doors>();
    registry.Register<Rotator>();
    registry.Register<Activator>();
    registry.Register<Parallax>();
    registry.Register<TrafficPath>();
    registry.Register<TrafficSpawnPoint>();
    registry.Register<CarDriver>();
    registry.Register<BicycleDriver>();
    registry.Register<Passersby>();
    registry.Register<StandingPassersby>();
    registry.Register<WalkerPose>();
}

}  // namespace world
