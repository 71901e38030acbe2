/*
 * Makes the excavator's component types known to the registry, which must happen before a scene
 * file that names them is loaded; a new component needs its own line here.
 */
#include "game/excavator/register.h"

#include "game/excavator/buyukdozer.h"
#include "game/excavator/excavator_script.h"
#include "game/excavator/excavator_seat.h"
#include "game/excavator/mode_keys.h"
#include "game/excavator/reset_speed.h"

namespace excavator {

void RegisterExcavatorComponents(eng::ComponentRegistry& registry) {
    registry.Register<ExcavatorScript>();
    registry.Register<ResetSpeed>();
    registry.Register<buyukdozer>();
    registry.Register<ExcavatorSeat>();
    registry.Register<ModeKeys>();
}

}  // namespace excavator
