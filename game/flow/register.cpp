/*
 * Enters the flow components in the registry it is given, then adds one named operation to the
 * scene loader. The component headers are needed because Register is instantiated on each concrete
 * type.
 */
#include "game/flow/register.h"

#include "game/flow/aclan.h"
#include "game/flow/cargo_zones.h"
#include "game/flow/collision_items.h"
#include "game/flow/hud_panels.h"
#include "game/flow/level_loader.h"
#include "game/flow/level_select.h"
#include "game/flow/main_menu.h"
#include "game/flow/main_utility.h"
#include "game/flow/parking_manager.h"
#include "game/flow/parking_marks.h"
#include "game/flow/parking_triggers.h"
#include "game/flow/success.h"
#include "game/flow/target_change_color.h"
#include "game/flow/time_down.h"
#include "game/flow/timer.h"
#include "platform/services/scene_loader.h"  // the "aclan" operation

namespace flow {

void RegisterFlowComponents(eng::ComponentRegistry& registry) {
    registry.Register<LevelLoader>();
    registry.Register<LevelSelect>();
    registry.Register<MainMenu>();
    registry.Register<bolumac>();
    registry.Register<MainUtility>();
    registry.Register<kargosistem1>();
    registry.Register<kargodozer>();
    registry.Register<kargo>();
    registry.Register<targetChangeColor>();
    registry.Register<Success>();
    registry.Register<Timer>();
    registry.Register<HudPanel>();
    registry.Register<HudPanels>();
    registry.Register<ParkingManager>();
    registry.Register<ParkingTrigger>();
    registry.Register<ParkingMark>();
    registry.Register<ParkingHold>();
    registry.Register<TriggerFrontBack>();
    registry.Register<CollisionItem>();
    registry.Register<CollisionItemCar>();
    registry.Register<TimeDown>();
    // A static call on the scene loader, separate from the registry argument.
    // LevelSelect::SelectLevel calls the same function directly, so a change to aclan affects both
    // the named operation and the level buttons.
    eng::SceneLoader::AddOperation("aclan", aclan);
}

}  // namespace flow
