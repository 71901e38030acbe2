/*
 * Hands the backhoe component classes to the registry, one call per class, so a new component
 * class needs its own line here.
 */
#include "game/backhoe/register.h"

#include "game/backhoe/car_controller_ex.h"
#include "game/backhoe/front_arrow.h"
#include "game/backhoe/front_bucket.h"
#include "game/backhoe/front_lift.h"
#include "game/backhoe/key_pair_button.h"
#include "game/backhoe/rear_arron.h"

namespace backhoe {
void RegisterBackhoeComponents(eng::ComponentRegistry& registry) {
    registry.Register<FrontArrow>();
    registry.Register<FrontBucket>();
    // Ticks has no include of its own and arrives through another component's header.
    registry.Register<Ticks>();
    registry.Register<FrontLift>();
    registry.Register<RearArron>();
    registry.Register<CarControllerEX>();
    registry.Register<KeyPairButton>();
}

}  // namespace backhoe
