#pragma once
// The finish zone of a parking level: four parking triggers that see the vehicle ("Player") or
// its trailer ("Trailer"), and a front and a back trigger that see the vehicle's nose ("Front")
// and tail ("Back") colliders. Each sets its flag on the level manager.

#include "game/flow/parking_manager.h"

namespace flow {

class ParkingTrigger : public eng::Component {
    ENG_COMPONENT(ParkingTrigger)
public:
    int tNum = 0;  ///< 1..4: manager flag t0, t1, t2, t3
    eng::Ref<ParkingManager> tManager;

    void Bind(eng::FieldVisitor& f) override;
    void OnTriggerStay(eng::Component& otherCollider) override;
    void OnTriggerExit(eng::Component& otherCollider) override;

private:
    void SetFlag(eng::Component& otherCollider, bool inside);
};

enum class TriggerType { Front = 0, Back = 1 };

class TriggerFrontBack : public eng::Component {
    ENG_COMPONENT(TriggerFrontBack)
public:
    eng::Ref<ParkingManager> manager;
    TriggerType triggerType = TriggerType::Front;

    void Bind(eng::FieldVisitor& f) override;
    void OnTriggerEnter(eng::Component& otherCollider) override;
    void OnTriggerExit(eng::Component& otherCollider) override;

private:
    void SetFlag(eng::Component& otherCollider, bool inside);
};

}  // namespace flow
