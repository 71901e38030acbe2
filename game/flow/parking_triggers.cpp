/*
 * Translates trigger contacts into the six zone flags that ParkingManager::OnFrame requires
 * together; no result is decided here. A collider is accepted by its object's tag, and other tags
 * leave the flags alone.
 */
#include "game/flow/parking_triggers.h"

namespace flow {

void ParkingTrigger::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, tNum);
    ENG_FIELD(f, tManager);
}

// Stay repeats the set, so when the truck leaves while its trailer is still inside, the flag
// cleared on exit comes back.
void ParkingTrigger::OnTriggerStay(eng::Component& otherCollider) { SetFlag(otherCollider, true); }
void ParkingTrigger::OnTriggerExit(eng::Component& otherCollider) { SetFlag(otherCollider, false); }

void ParkingTrigger::SetFlag(eng::Component& otherCollider, bool inside) {
    const auto& tag = otherCollider.gameObject().tag;
    if (tag != "Player" && tag != "Trailer") return;
    ParkingManager& m = *tManager;
    switch (tNum) {
        case 1: m.t0 = inside; break;
        case 2: m.t1 = inside; break;
        case 3: m.t2 = inside; break;
        case 4: m.t3 = inside; break;
        default: break;
    }
}

void TriggerFrontBack::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, manager);
    int type = int(triggerType);
    f.Field("triggerType", type);
    // The enum travels through the visitor as an int; a number other than Back's 1 becomes Front.
    triggerType = type == int(TriggerType::Back) ? TriggerType::Back : TriggerType::Front;
}

void TriggerFrontBack::OnTriggerEnter(eng::Component& otherCollider) { SetFlag(otherCollider, true); }
void TriggerFrontBack::OnTriggerExit(eng::Component& otherCollider) { SetFlag(otherCollider, false); }

void TriggerFrontBack::SetFlag(eng::Component& otherCollider, bool inside) {
    const auto& tag = otherCollider.gameObject().tag;
    if (triggerType == TriggerType::Back && tag == "Back") manager->tBack = inside;
    if (triggerType == TriggerType::Front && tag == "Front") manager->tFront = inside;
}

}  // namespace flow
