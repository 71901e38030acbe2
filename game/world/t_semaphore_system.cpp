/*
 * Drives a four-state light cycle with its own copy of the phase chain, separate from
 * SemaphoreSystem. SetFlow starts the sequence for semState; after its wait the lamps blink under
 * OnFrame, EndFlick closes the phase, and Red leads through ChangeSemaphoreState to the next
 * state. semState selects the lamps at each of these points, so it must not change until Red has
 * finished. curCarLights is carried over from one state to the next.
 */
#include "game/world/t_semaphore_system.h"

#include "game/world/semaphore_system.h"

namespace world {

namespace {
// The helper of the same name in SemaphoreSystem is protected, and this controller does not derive
// from that class.
template <class Lamp, class F>
void Each(const std::vector<eng::Ref<Lamp>>& lamps, F&& fn) {
    for (auto& l : lamps) fn(*l);
}
}  // namespace

void TSemaphoreSystem::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, semState);
    ENG_FIELD(f, currentFlickCount);
    ENG_FIELD(f, currentFlickRate, "s");
    ENG_FIELD(f, greenFlicking);
    ENG_FIELD(f, currentFlickerState);
    ENG_FIELD(f, firstWayCarLights);
    ENG_FIELD(f, secondWayCarLights);
    ENG_FIELD(f, firstWayPeopleLights);
    ENG_FIELD(f, secondWayPeopleLights);
    ENG_FIELD(f, greenTime, "s");
    ENG_FIELD(f, yellowTime, "s");
    ENG_FIELD(f, redTime, "s");
    ENG_FIELD(f, peopleTime, "s");
    ENG_FIELD(f, flickRate, "s");
    ENG_FIELD(f, arrowTime, "s");
    ENG_FIELD(f, maxFlickCount);
}

void TSemaphoreSystem::OnCreate() {
    auto red = [](auto& l) { l.ChangeRed(true); };
    Each(firstWayCarLights, red);
    Each(secondWayCarLights, red);
    Each(firstWayPeopleLights, red);
    Each(secondWayPeopleLights, red);
}

void TSemaphoreSystem::OnTriggerStay(eng::Component& other) { FlagCrossingDriver(other, true); }
void TSemaphoreSystem::OnTriggerExit(eng::Component& other) { FlagCrossingDriver(other, false); }

void TSemaphoreSystem::SetFlow() {
    switch (semState) {
        case 0:
            curCarLights = firstWayCarLights;
            StartSequence("YellowOn", YellowOn());
            break;
        // Uses the lamps chosen in state 0. curCarLights is not bound, so a cycle has to pass
        // through state 0 or 2 before this list holds anything.
        case 1: StartSequence("Arrow", Arrow()); break;
        case 2:
            curCarLights = secondWayCarLights;
            StartSequence("Arrow", Arrow());
            break;
        case 3: StartSequence("PeopleLights", PeopleLights()); break;
        // A semState outside 0 to 3 starts no sequence, so the lights stay as OnCreate left them.
        default: break;
    }
}

eng::Sequence TSemaphoreSystem::YellowOn() {
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeYellow(true); });
    co_await eng::WaitSeconds(yellowTime);
    StartSequence("Green", Green());
}

eng::Sequence TSemaphoreSystem::Green() {
    Each(curCarLights, [](ViewCarSemaphore& l) {
        l.ChangeRed(false);
        l.ChangeYellow(false);
        l.ChangeGreen(true);
    });
    // The pedestrians of the second way walk together with the first way's green, because that
    // traffic does not cross them in this phase's lamp setting: the second way's car lamps remain
    // red.
    Each(secondWayPeopleLights, [](ViewPeopleSemaphore& l) {
        l.ChangeRed(false);
        l.ChangeGreen(true);
    });
    co_await eng::WaitSeconds(greenTime);
    StartFlick();
}

eng::Sequence TSemaphoreSystem::Arrow() {
    // The arrow is lit beside the red, which stays on through the whole phase.
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeArrow(true); });
    co_await eng::WaitSeconds(arrowTime);
    StartFlick();
}

eng::Sequence TSemaphoreSystem::PeopleLights() {
    auto green = [](ViewPeopleSemaphore& l) {
        l.ChangeRed(false);
        l.ChangeGreen(true);
    };
    Each(firstWayPeopleLights, green);
    Each(secondWayPeopleLights, green);
    co_await eng::WaitSeconds(peopleTime);
    StartFlick();
}

void TSemaphoreSystem::StartFlick() {
    // Hands the phase over to OnFrame. Only the count and timer are reset; the on/off flag is
    // already false, since the previous blink ended on dark.
    greenFlicking = true;
    currentFlickCount = 0;
    currentFlickRate = flickRate;
}

void TSemaphoreSystem::OnFrame() {
    if (!greenFlicking) return;
    if (currentFlickCount < maxFlickCount) {
        currentFlickRate -= time().deltaTime;
        // The timer must fall below zero, and Flick refills it without carrying over the excess,
        // so a slow frame delays later toggles. With flickRate 0.5 and maxFlickCount 2, four
        // toggles take a little over 2 seconds.
        if (currentFlickRate < 0) Flick();
    } else {
        EndFlick();
    }
}

void TSemaphoreSystem::Flick() {
    currentFlickRate = flickRate;
    const bool was = currentFlickerState;
    currentFlickerState = !currentFlickerState;
    if (was) ++currentFlickCount;
    const bool on = !was;
    switch (semState) {
        case 0:
            // Glow only: the event state stays green for cars and pedestrians until EndFlick.
            Each(curCarLights, [on](ViewCarSemaphore& l) { l.ChangeGreenEmission(on); });
            Each(secondWayPeopleLights, [on](ViewPeopleSemaphore& l) { l.ChangeGreenEmission(on); });
            break;
        case 1:
        case 2: Each(curCarLights, [on](ViewCarSemaphore& l) { l.ChangeArrowEmission(on); }); break;
        case 3: {
            // Switched through ChangeGreen: the crossing sides hear every blink.
            auto green = [on](ViewPeopleSemaphore& l) { l.ChangeGreen(on); };
            Each(firstWayPeopleLights, green);
            Each(secondWayPeopleLights, green);
            break;
        }
        default: break;
    }
}

void TSemaphoreSystem::EndFlick() {
    greenFlicking = false;
    auto red = [](ViewPeopleSemaphore& l) {
        l.ChangeGreen(false);
        l.ChangeRed(true);
    };
    switch (semState) {
        case 0:
            Each(curCarLights, [](ViewCarSemaphore& l) {
                l.ChangeGreen(false);
                l.ChangeYellow(true);
            });
            // The pedestrians turn red at once, while the cars still have the whole of yellowTime
            // to clear.
            Each(secondWayPeopleLights, red);
            StartSequence("YellowOff", YellowOff());
            break;
        case 1:
        case 2:
            // Switching the arrow off also raises its event; the red is still lit, so no yellow is
            // needed.
            Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeArrow(false); });
            StartSequence("Red", Red());
            break;
        case 3:
            Each(firstWayPeopleLights, red);
            Each(secondWayPeopleLights, red);
            StartSequence("Red", Red());
            break;
        default: break;
    }
}

eng::Sequence TSemaphoreSystem::YellowOff() {
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeYellow(true); });
    co_await eng::WaitSeconds(yellowTime);
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeYellow(false); });
    StartSequence("Red", Red());
}

eng::Sequence TSemaphoreSystem::Red() {
    // After state 3 curCarLights still holds the second way, whose lamps are red already, so only
    // the wait matters there.
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeRed(true); });
    co_await eng::WaitSeconds(redTime);
    ChangeSemaphoreState();
}

void TSemaphoreSystem::ChangeSemaphoreState() {
    // Advanced only here, after the red pause: 0, 1, 2, 3 and back to 0.
    semState = (semState + 1) % 4;
    SetFlow();
}

}  // namespace world
