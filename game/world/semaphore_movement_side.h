#pragma once
// A crossing side: the trigger volume at one approach of a crossroad. It follows the
// lamp heads of its approach (car green, arrow, pedestrian green), flags the traffic
// agents standing in it, tells pedestrians whether their light is red and keeps the
// list of pedestrians on the crosswalk for the cars to read.

#include <vector>

#include "game/world/tl_graphics_control.h"

namespace world {

class Passersby;

class SemaphoreMovementSide : public eng::Component {
    ENG_COMPONENT(SemaphoreMovementSide)
public:
    std::vector<eng::Ref<Passersby>> passersbies;
    bool arrowMoveState = false;
    bool forwardMoveState = false;
    bool peopleMoveState = false;
    bool flicker = false;
    std::vector<eng::Ref<ViewCarSemaphore>> carSemaphores;
    std::vector<eng::Ref<ViewPeopleSemaphore>> peopleSemaphores;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(eng::Component& other) override;
    void OnTriggerStay(eng::Component& other) override;
    void OnTriggerExit(eng::Component& other) override;

    int PassersbiesOnCrosswalk() const { return int(passersbies.size()); }
    bool ArrowMoveState() const { return arrowMoveState; }
    bool ForwardMoveState() const { return forwardMoveState; }
    bool PeopleMoveState() const { return peopleMoveState; }
    /// True when a listed pedestrian moves at 0.1 m/s or more.
    bool IsPassersbiesMoving() const;

private:
    void ChangeForwardMoveState(bool state) { forwardMoveState = state; }
    void ChangeArrowMoveState(bool state) { arrowMoveState = state; }
    void ChangePeopleMoveState(bool state) { peopleMoveState = state; }
    eng::Sequence StopInside(eng::Ref<Passersby> people);
};

}  // namespace world
