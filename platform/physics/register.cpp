/*
 * Hands the concrete physics component types to the registry, one call per type; the base Joint is
 * left out, since only its derived kinds are usable components.
 */
#include "platform/physics/register.h"

#include "platform/physics/physics.h"

namespace eng {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<CylinderCollider>();
    registry.Register<GroundCollider>();
    registry.Register<Rigidbody>();
    registry.Register<WheelCollider>();
    registry.Register<HingeJoint>();
    registry.Register<ConfigurableJoint>();
    registry.Register<ConstantForce>();
}

}  // namespace eng
