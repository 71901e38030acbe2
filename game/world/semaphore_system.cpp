/*
 * Runs traffic lights as a chain of timed coroutines with a frame-driven blink between them.
 * SetFlow picks a phase; its sequence lights the lamps, waits and calls StartFlick, after which
 * OnFrame toggles the lamps until EndFlick starts the closing sequence. Red then calls
 * ChangeSemaphoreState, which advances the cycle and calls SetFlow again. flickType tells the
 * blink code which lamps belong to the phase, and curCarLights holds the car lamps being served.
 * Subclasses change the order of phases by overriding single links of this chain.
 */
#include "game/world/semaphore_system.h"

#include "game/world/traffic/agents.h"

namespace world {

void FlagCrossingDriver(eng::Component& otherCollider, bool inside) {
    eng::GameObject& obj = otherCollider.gameObject();
    if (obj.CompareTag("Car"))
        if (auto* car = obj.GetComponentInParent<CarDriver>()) car->insideCrossing = inside;
    if (obj.CompareTag("Bcycle"))
        if (auto* bike = obj.GetComponentInParent<BicycleDriver>()) bike->insideCrossing = inside;
}

// --- SemaphoreSystem ---

void SemaphoreSystem::Bind(eng::FieldVisitor& f) {
    // The enum travels through an int so that a loaded number can be checked: 0 to 2 are taken as
    // they are, anything else, such as 7, becomes CarGreen.
    int type = int(flickType);
    f.Field("flickType", type);
    flickType = type >= 0 && type <= 2 ? FlickType(type) : FlickType::CarGreen;
    ENG_FIELD(f, currentFlickCount);
    ENG_FIELD(f, currentFlickRate, "s");
    ENG_FIELD(f, greenFlicking);
    ENG_FIELD(f, currentFlickerState);
    ENG_FIELD(f, allPeopleLights);
    ENG_FIELD(f, greenTime, "s");
    ENG_FIELD(f, yellowTime, "s");
    ENG_FIELD(f, redTime, "s");
    ENG_FIELD(f, peopleTime, "s");
    ENG_FIELD(f, flickRate, "s");
    ENG_FIELD(f, maxFlickCount);
}

void SemaphoreSystem::OnFrame() {
    if (!greenFlicking) return;
    // The count is tested before the timer, so EndFlick runs on a frame after the last toggle, and
    // a maxFlickCount of 0 ends the phase without a blink.
    if (currentFlickCount < maxFlickCount) {
        currentFlickRate -= time().deltaTime;
        if (currentFlickRate < 0) Flick();  // one toggle per frame at most: blinks never catch up
    } else {
        EndFlick();
    }
}

void SemaphoreSystem::OnTriggerStay(eng::Component& other) { FlagCrossingDriver(other, true); }
void SemaphoreSystem::OnTriggerExit(eng::Component& other) { FlagCrossingDriver(other, false); }

// --- OneWaySemaphoreSystem ---

void OneWaySemaphoreSystem::Bind(eng::FieldVisitor& f) {
    SemaphoreSystem::Bind(f);
    ENG_FIELD(f, peopleSemaphoreState);
    ENG_FIELD(f, firstWayCarLights);
}

void OneWaySemaphoreSystem::Created() {
    // Red on everywhere is the state the phases build on: arrow and pedestrian phases never touch
    // the car reds, they rely on them being lit already.
    Each(firstWayCarLights, [](ViewCarSemaphore& l) { l.ChangeRed(true); });
    Each(allPeopleLights, [](ViewPeopleSemaphore& l) { l.ChangeRed(true); });
    curCarLights = firstWayCarLights;
}

void OneWaySemaphoreSystem::SetFlow() {
    if (peopleSemaphoreState) {
        flickType = FlickType::PeopleGreen;
        Run("PeopleLights", PeopleLights());
    } else {
        flickType = FlickType::CarGreen;
        Run("YellowOn", YellowOn());
    }
}

eng::Sequence OneWaySemaphoreSystem::YellowOn() {
    // Red stays lit beside the yellow here; Green is what switches both off.
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeYellow(true); });
    co_await eng::WaitSeconds(yellowTime);
    // Green is called virtually, so a subclass can change what lights up and still reuse this
    // lead-in.
    Run("Green", Green());
}

eng::Sequence OneWaySemaphoreSystem::Green() {
    Each(curCarLights, [](ViewCarSemaphore& l) {
        l.ChangeRed(false);
        l.ChangeYellow(false);
        l.ChangeGreen(true);
    });
    co_await eng::WaitSeconds(greenTime);
    StartFlick();
}

void OneWaySemaphoreSystem::StartFlick() {
    greenFlicking = true;
    // currentFlickerState is not reset here. The blink count grows only on a switch to dark, so a
    // finished blink phase leaves the flag false, ready for the next one.
    currentFlickCount = 0;
    currentFlickRate = flickRate;
}

// Only the glow changes, with no event raised, so listeners still take the light as green while it
// blinks. An Arrow phase matches neither branch; StandardSemaphoreSystem handles it in its own
// Flick.
void OneWaySemaphoreSystem::SwitchBlinkingGreens(bool on) {
    if (flickType == FlickType::CarGreen)
        Each(curCarLights, [on](ViewCarSemaphore& l) { l.ChangeGreenEmission(on); });
    else if (flickType == FlickType::PeopleGreen)
        Each(allPeopleLights, [on](ViewPeopleSemaphore& l) { l.ChangeGreenEmission(on); });
}

void OneWaySemaphoreSystem::Flick() {
    currentFlickRate = flickRate;
    const bool was = currentFlickerState;
    currentFlickerState = !currentFlickerState;
    // Counted on the way to dark, so one blink is two toggles. With maxFlickCount 3 and the flag
    // false at first, the calls give on, off, on, off, on, off and the count reaches 3 at the
    // sixth. The first "on" meets a lamp that is already lit.
    if (was) ++currentFlickCount;
    SwitchBlinkingGreens(!was);
}

void OneWaySemaphoreSystem::EndFlick() {
    greenFlicking = false;
    if (flickType == FlickType::CarGreen) {
        Each(curCarLights, [](ViewCarSemaphore& l) {
            // The glow is already off after the last blink, but this call is still needed: it
            // raises the event that tells listeners the green is over.
            l.ChangeGreen(false);
            l.ChangeYellow(true);
        });
        Run("YellowOff", YellowOff());
    } else if (flickType == FlickType::PeopleGreen) {
        Each(allPeopleLights, [](ViewPeopleSemaphore& l) {
            l.ChangeGreen(false);
            l.ChangeRed(true);
        });
        Run("Red", Red());
    }
}

eng::Sequence OneWaySemaphoreSystem::YellowOff() {
    // Despite its name the sequence starts with yellow lit; EndFlick has lit it already, and
    // lighting it again changes nothing visible.
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeYellow(true); });
    co_await eng::WaitSeconds(yellowTime);
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeYellow(false); });
    Run("Red", Red());
}

eng::Sequence OneWaySemaphoreSystem::Red() {
    // After a pedestrian or arrow phase these lamps are red already, and the step serves as a
    // pause of redTime before the next phase.
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeRed(true); });
    co_await eng::WaitSeconds(redTime);
    ChangeSemaphoreState();
}

void OneWaySemaphoreSystem::ChangeSemaphoreState() {
    peopleSemaphoreState = !peopleSemaphoreState;
    SetFlow();
}

eng::Sequence OneWaySemaphoreSystem::PeopleLights() {
    Each(allPeopleLights, [](ViewPeopleSemaphore& l) {
        l.ChangeRed(false);
        l.ChangeGreen(true);
    });
    co_await eng::WaitSeconds(peopleTime);
    StartFlick();
}

// --- StandardSemaphoreSystem: green for each way, then an arrow for each way, then the pedestrians ---

void StandardSemaphoreSystem::Bind(eng::FieldVisitor& f) {
    OneWaySemaphoreSystem::Bind(f);
    ENG_FIELD(f, semState);
    ENG_FIELD(f, secondWayCarLights);
    ENG_FIELD(f, arrowTime, "s");
    ENG_FIELD(f, blockFirstWay);
}

void StandardSemaphoreSystem::Created() {
    OneWaySemaphoreSystem::Created();
    Each(secondWayCarLights, [](ViewCarSemaphore& l) { l.ChangeRed(true); });
    // Remembers the starting way, so that each full cycle begins with the same one although
    // blockFirstWay flips in between.
    cachedWay = blockFirstWay;
}

void StandardSemaphoreSystem::PickWay() { curCarLights = blockFirstWay ? firstWayCarLights : secondWayCarLights; }

void StandardSemaphoreSystem::SetFlow() {
    // The state advances before it is used, so a cycle starting from 0 runs 1 to 5: greens in 1
    // and 2, arrows in 3 and 4, pedestrians in 5. With blockFirstWay false at the start, the ways
    // served are second, first, second, first.
    semState = (semState + 1) % 6;
    PickWay();
    if (semState <= 2) {
        flickType = FlickType::CarGreen;
        Run("YellowOn", YellowOn());
    } else if (semState <= 4) {
        flickType = FlickType::Arrow;
        Run("Arrow", Arrow());
    } else {
        flickType = FlickType::PeopleGreen;
        Run("PeopleLights", PeopleLights());
    }
}

eng::Sequence StandardSemaphoreSystem::Arrow() {
    Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeArrow(true); });  // over the red
    co_await eng::WaitSeconds(arrowTime);
    StartFlick();
}

void StandardSemaphoreSystem::Flick() {
    currentFlickRate = flickRate;
    const bool was = currentFlickerState;
    currentFlickerState = !currentFlickerState;
    if (was) ++currentFlickCount;
    const bool on = !was;
    // The inherited helper knows only greens, so the arrow glow is switched here.
    if (flickType == FlickType::Arrow)
        Each(curCarLights, [on](ViewCarSemaphore& l) { l.ChangeArrowEmission(on); });
    else
        SwitchBlinkingGreens(on);
}

void StandardSemaphoreSystem::EndFlick() {
    greenFlicking = false;
    switch (flickType) {
        case FlickType::CarGreen:
            Each(curCarLights, [](ViewCarSemaphore& l) {
                l.ChangeGreen(false);
                l.ChangeYellow(true);
            });
            Run("YellowOff", YellowOff());
            break;
        case FlickType::Arrow:
            // No yellow follows an arrow: the red beneath it was never switched off, so the phase
            // goes straight to Red.
            Each(curCarLights, [](ViewCarSemaphore& l) { l.ChangeArrow(false); });
            Run("Red", Red());
            break;
        case FlickType::PeopleGreen:
            Each(allPeopleLights, [](ViewPeopleSemaphore& l) {
                l.ChangeGreen(false);
                l.ChangeRed(true);
            });
            // Reset before Red runs out, because ChangeSemaphoreState reads 0 as the end of a
            // cycle and restores the starting way; SetFlow then moves on to 1.
            semState = 0;
            Run("Red", Red());
            break;
    }
}

void StandardSemaphoreSystem::ChangeSemaphoreState() {
    // Within a cycle the way flips after each phase. SetFlow must come after this choice, since
    // PickWay reads blockFirstWay.
    if (semState >= 1)
        blockFirstWay = !blockFirstWay;
    else
        blockFirstWay = cachedWay;
    SetFlow();
}

// --- TogetherArrowSemaphoreSystem: each way's green comes with its arrow ---

void TogetherArrowSemaphoreSystem::SetFlow() {
    // Three phases from a start of 0: state 1 and state 2 give one way each its green, state 3 the
    // pedestrians. The inherited ChangeSemaphoreState flips the way between them and restores it
    // after the reset to 0.
    semState = (semState + 1) % 4;
    PickWay();
    if (semState == 3) {
        flickType = FlickType::PeopleGreen;
        Run("PeopleLights", PeopleLights());
    } else {
        flickType = FlickType::CarGreen;
        Run("YellowOn", YellowOn());
    }
}

// Reached through the inherited YellowOn. ChangeArrow raises its own event, so arrow and forward
// listeners both learn that they may go.
eng::Sequence TogetherArrowSemaphoreSystem::Green() {
    Each(curCarLights, [](ViewCarSemaphore& l) {
        l.ChangeRed(false);
        l.ChangeYellow(false);
        l.ChangeGreen(true);
        l.ChangeArrow(true);
    });
    co_await eng::WaitSeconds(greenTime);
    StartFlick();
}

void TogetherArrowSemaphoreSystem::Flick() {
    currentFlickRate = flickRate;
    const bool was = currentFlickerState;
    currentFlickerState = !currentFlickerState;
    if (was) ++currentFlickCount;
    const bool on = !was;
    if (flickType == FlickType::CarGreen)
        Each(curCarLights, [on](ViewCarSemaphore& l) {
            // Green and arrow share one on value, so they blink in step and are counted as one
            // blink.
            l.ChangeGreenEmission(on);
            l.ChangeArrowEmission(on);
        });
    else
        SwitchBlinkingGreens(on);
}

void TogetherArrowSemaphoreSystem::EndFlick() {
    greenFlicking = false;
    if (flickType == FlickType::CarGreen) {
        Each(curCarLights, [](ViewCarSemaphore& l) {
            l.ChangeGreen(false);
            // Both lamps must be ended by their full calls, since each raises a separate event;
            // the yellow then covers the way as a whole.
            l.ChangeArrow(false);
            l.ChangeYellow(true);
        });
        Run("YellowOff", YellowOff());
    } else if (flickType == FlickType::PeopleGreen) {
        Each(allPeopleLights, [](ViewPeopleSemaphore& l) {
            l.ChangeGreen(false);
            l.ChangeRed(true);
        });
        semState = 0;
        Run("Red", Red());
    }
}

}  // namespace world
