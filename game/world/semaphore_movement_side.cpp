/*
 * Links lamp events to the agents inside one trigger volume. OnCreate subscribes to the lamp
 * heads, whose events set the three move-state flags. The trigger callbacks copy the pedestrian
 * flag to walkers, mark drivers as inside and maintain the passersbies list, which the physics
 * step prunes. A walker's flags outlast its exit by a second, through StopInside.
 */
#include "game/world/semaphore_movement_side.h"

#include "game/world/traffic/agents.h"

namespace world {

namespace {
Passersby* PeopleOf(eng::Component& collider) {
    eng::GameObject& obj = collider.gameObject();
    return obj.CompareTag("People") ? obj.GetComponentInParent<Passersby>() : nullptr;
}
}  // namespace

void SemaphoreMovementSide::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, arrowMoveState);
    ENG_FIELD(f, forwardMoveState);
    ENG_FIELD(f, peopleMoveState);
    ENG_FIELD(f, flicker);
    ENG_FIELD(f, carSemaphores);
    ENG_FIELD(f, peopleSemaphores);
}

void SemaphoreMovementSide::OnCreate() {
    // The handlers capture this, so each subscription carries the component's life token:
    // BoolEvent skips and drops them once the component is gone.
    const eng::WeakLife me = Life();
    for (auto& head : carSemaphores) {
        head->OnCarGreenChanged.Subscribe(me, [this](bool s) { ChangeForwardMoveState(s); });
        head->OnArrowChanged.Subscribe(me, [this](bool s) { ChangeArrowMoveState(s); });
    }
    for (auto& head : peopleSemaphores)
        head->OnPeopleGreenChanged.Subscribe(me, [this](bool s) { ChangePeopleMoveState(s); });
}

bool SemaphoreMovementSide::IsPassersbiesMoving() const {
    for (auto& p : passersbies)
        if (const Passersby* people = p.TryGet(); people && people->CurrentMovementSpeed() >= 0.1f) return true;
    return false;
}

void SemaphoreMovementSide::OnPhysicsStep() {
    // A pedestrian removed inside the volume never leaves it: drop what is gone.
    std::erase_if(passersbies, [](const eng::Ref<Passersby>& p) { return !p; });
}

void SemaphoreMovementSide::OnTriggerEnter(eng::Component& other) {
    // One entry is added per entering collider and one is erased per exit, so a walker with two
    // tagged colliders is listed twice until the first of them leaves.
    if (Passersby* people = PeopleOf(other)) passersbies.emplace_back(people);
}

void SemaphoreMovementSide::OnTriggerStay(eng::Component& other) {
    if (Passersby* people = PeopleOf(other)) {
        people->insideCrossing = true;
        // Written on each stay callback, so a light that changes while the walker is inside
        // reaches it without a new enter event.
        people->redLight = !peopleMoveState;
    }
    eng::GameObject& obj = other.gameObject();
    if (obj.CompareTag("Car"))
        if (auto* car = obj.GetComponentInParent<CarDriver>()) car->insideCrossing = true;
    if (obj.CompareTag("Bcycle"))
        if (auto* bike = obj.GetComponentInParent<BicycleDriver>()) bike->insideCrossing = true;
}

void SemaphoreMovementSide::OnTriggerExit(eng::Component& other) {
    eng::GameObject& obj = other.gameObject();
    if (obj.CompareTag("Car"))
        if (auto* car = obj.GetComponentInParent<CarDriver>()) car->insideCrossing = false;
    if (obj.CompareTag("Bcycle"))
        if (auto* bike = obj.GetComponentInParent<BicycleDriver>()) bike->insideCrossing = false;
    if (Passersby* people = PeopleOf(other)) {
        // The sequence holds a Ref, not the raw pointer, because the pedestrian may be destroyed
        // during the wait.
        StartSequence("StopInside", StopInside(eng::Ref<Passersby>(people)));
        for (auto it = passersbies.begin(); it != passersbies.end(); ++it)
            if (it->TryGet() == people) {
                passersbies.erase(it);
                break;
            }
    }
}

eng::Sequence SemaphoreMovementSide::StopInside(eng::Ref<Passersby> people) {
    co_await eng::WaitSeconds(1.0);
    if (Passersby* p = people.TryGet()) {
        // Both flags are cleared before the state from before the stop is put back, so the walker
        // resumes with no red light pending.
        p->redLight = false;
        p->insideCrossing = false;
        p->currentState = p->previousState;
    }
}

}  // namespace world
