/*
 * Hands the registry one entry for each concrete part and controller class, so that scene data can
 * refer to them. The bases MechanicalPart and HydraulicController are left out because neither can
 * be created on its own: one is abstract and the other has a protected constructor.
 */
#include "game/hydraulics/register.h"

#include "game/hydraulics/dump_truck_controller.h"
#include "game/hydraulics/mechanical_part.h"

namespace hydraulics {
// A class added with the part or controller macro gets its own line here, like its siblings.
void RegisterHydraulicsComponents(eng::ComponentRegistry& registry) {
    registry.Register<RotatingMechanicalPart>();
    registry.Register<RotatingMechanicalPartKamyon>();
    registry.Register<RotatingMechanicalPartGovde>();
    registry.Register<RotatingMechanicalPartKisakol>();
    registry.Register<RotatingMechanicalPartKova>();
    registry.Register<RotatingMechanicalPartuc>();
    registry.Register<RotatingMechanicalPartucpiston>();
    registry.Register<DumpTruckController>();
    registry.Register<DumpTruckControllerKamyon>();
    registry.Register<DumpTruckControllerGovde>();
    registry.Register<DumpTruckControllerKisakol>();
    registry.Register<DumpTruckControllerKova>();
    registry.Register<DumpTruckControlleruc>();
    registry.Register<DumpTruckControllerUcpiston>();
}

}  // namespace hydraulics
