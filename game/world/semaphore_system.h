#pragma once
// Traffic light controllers: one per crossroad, cycling its lamp heads through timed
// phases and a per-frame blink counter. The family: the abstract base with the timings,
// the blink state and the crossroad trigger; the one-way cycle; the two-way cycle with a
// separate arrow phase (StandardSemaphoreSystem); the two-way cycle whose arrow is lit
// with the green (TogetherArrowSemaphoreSystem).

#include <vector>

#include "game/world/tl_graphics_control.h"

namespace world {

/// Sets the inside-a-crossing flag of the car or bicycle driver behind a collider tagged
/// "Car" or "Bcycle"; colliders of other tags, or without a driver, are ignored.
void FlagCrossingDriver(eng::Component& otherCollider, bool inside);

class SemaphoreSystem : public eng::Component {
public:
    enum class FlickType { CarGreen = 0, Arrow = 1, PeopleGreen = 2 };

    FlickType flickType = FlickType::CarGreen;
    int currentFlickCount = 0;
    float currentFlickRate = 0;
    bool greenFlicking = false;
    bool currentFlickerState = false;
    std::vector<eng::Ref<ViewPeopleSemaphore>> allPeopleLights;
    float greenTime = 0;
    float yellowTime = 0;
    float redTime = 0;
    float peopleTime = 0;
    float flickRate = 0;
    int maxFlickCount = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
    void OnTriggerStay(eng::Component& other) override;
    void OnTriggerExit(eng::Component& other) override;

    virtual eng::Sequence YellowOff() = 0;
    virtual eng::Sequence Red() = 0;

protected:
    virtual void SetFlow() = 0;
    virtual void ChangeSemaphoreState() = 0;
    virtual void StartFlick() = 0;
    virtual void Flick() = 0;
    virtual void EndFlick() = 0;
    virtual eng::Sequence YellowOn() = 0;
    virtual eng::Sequence Green() = 0;
    virtual eng::Sequence PeopleLights() = 0;

    /// Starts one phase sequence under its own name.
    void Run(const char* name, eng::Sequence seq) { StartSequence(name, std::move(seq)); }
    /// Every entry of a lamp list; unset entries end the step.
    template <class Lamp, class F> static void Each(const std::vector<eng::Ref<Lamp>>& lamps, F&& fn) {
        for (auto& l : lamps) fn(*l);
    }
};

class OneWaySemaphoreSystem : public SemaphoreSystem {
    ENG_COMPONENT(OneWaySemaphoreSystem)
public:
    std::vector<eng::Ref<ViewCarSemaphore>> curCarLights;
    bool peopleSemaphoreState = false;
    std::vector<eng::Ref<ViewCarSemaphore>> firstWayCarLights;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override { Created(); }
    void OnStart() override { SetFlow(); }

    eng::Sequence YellowOff() override;
    eng::Sequence Red() override;

protected:
    virtual void Created();
    void SetFlow() override;
    void ChangeSemaphoreState() override;
    void StartFlick() override;
    void Flick() override;
    void EndFlick() override;
    eng::Sequence YellowOn() override;
    eng::Sequence Green() override;
    eng::Sequence PeopleLights() override;

    /// Green emission on or off for the lamps of this blink phase.
    void SwitchBlinkingGreens(bool on);
};

class StandardSemaphoreSystem : public OneWaySemaphoreSystem {
    ENG_COMPONENT(StandardSemaphoreSystem)
public:
    int semState = 0;
    bool cachedWay = false;
    std::vector<eng::Ref<ViewCarSemaphore>> secondWayCarLights;
    float arrowTime = 0;
    bool blockFirstWay = false;

    void Bind(eng::FieldVisitor& f) override;

protected:
    void Created() override;
    void SetFlow() override;
    void Flick() override;
    void EndFlick() override;
    void ChangeSemaphoreState() override;
    eng::Sequence Arrow();
    /// The way served now: the first way's lamps when blockFirstWay, else the second's.
    void PickWay();
};

class TogetherArrowSemaphoreSystem : public StandardSemaphoreSystem {
    ENG_COMPONENT(TogetherArrowSemaphoreSystem)
protected:
    void SetFlow() override;
    void Flick() override;
    void EndFlick() override;
    eng::Sequence Green() override;
};

/// Marks a crossroad's kind for the level designer; nothing reads it while the game runs.
class LightManager : public eng::Component {
    ENG_COMPONENT(LightManager)
public:
    bool TCrossroad = false;
    bool standardCrossroad = false;
    void Bind(eng::FieldVisitor& f) override {
        ENG_FIELD(f, TCrossroad);
        ENG_FIELD(f, standardCrossroad);
    }
};

}  // namespace world
