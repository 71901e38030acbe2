// ZelkTruckController: finding trailers with the coupling ray.

#include "game/truck/zelk_trailer.h"
#include "game/truck/zelk_truck_controller.h"

namespace truck {

namespace {
constexpr float kCouplingRayLength = 1.0f;  // metres, straight up from rayTruck
constexpr int kCouplingLayerMask = 1 << 10;
}  // namespace

// Enables the trailer above the ray's start so that it can answer the coupling key. The collider
// has to sit on a direct child of the object that holds the ZelkTrailer; any other hit on this
// layer throws.
void ZelkTruckController::DetectTrailer() {
    eng::RaycastHit hit;
    bool found = Get<eng::PhysicsWorld>().Raycast(rayTruck->position(), eng::Dir::Up, hit, kCouplingRayLength,
                                                  kCouplingLayerMask);
    if (found) {
        eng::GameObject* owner = hit.collider ? hit.collider->gameObject().parent() : nullptr;
        ZelkTrailer* trailer = owner ? owner->GetComponent<ZelkTrailer>() : nullptr;
        if (!trailer) throw eng::MissingReference("rayTruck hit", ZelkTrailer::kTypeName);
        trailer->SetEnabled(true);
        ShowCouplingChance();
        return;
    }
    // connected_Bool is true while a trailer is ready to couple. A coupled one has it false and
    // stays enabled, so it can still take the key to uncouple.
    for (auto& trailer : trailerScript)
        if (trailer->connected_Bool) trailer->SetEnabled(false);
    connectedImGreen->SetEnabled(false);
}

void ZelkTruckController::ShowCouplingChance() {
    for (auto& trailer : trailerScript) {
        if (trailer->connected_Bool) connectedImGreen->SetEnabled(true);
        eng::ConfigurableJoint* joint = trailer->Joint();
        // Tested after the ready flag so that an attached joint has the last word for its trailer
        // and hides the image.
        if (joint && joint->connectedBody) connectedImGreen->SetEnabled(false);
    }
}

}  // namespace truck
