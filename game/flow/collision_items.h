#pragma once
// Obstacles of a parking level. A collision with the vehicle ("Player") counts one hit on the
// level manager, at most one per obstacle every 3 seconds; a car obstacle also blinks its alarm
// lights and sounds its own source.

#include <vector>

#include "game/flow/parking_manager.h"
#include "platform/render/light.h"

namespace flow {

class CollisionItem : public eng::Component {
    ENG_COMPONENT(CollisionItem)
public:
    eng::Ref<ParkingManager> triggerManager;
    bool CanCollid = false;  ///< set while a hit was counted less than 3 seconds ago

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnCollisionStart(const eng::Collision& collision) override;

protected:
    /// The obstacle's own reaction to a counted hit.
    virtual void OnHit() {}

private:
    eng::Sequence CoolDown();
};

class CollisionItemCar : public CollisionItem {
    ENG_COMPONENT(CollisionItemCar)
public:
    std::vector<eng::Ref<eng::Light>> AlarmLights;
    float AlarmDelay = 0.5f;  ///< seconds between toggles

    void Bind(eng::FieldVisitor& f) override;

protected:
    void OnHit() override;

private:
    eng::Sequence Alarm();
};

}  // namespace flow
