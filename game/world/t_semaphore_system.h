#pragma once
// The T-crossroad controller: the through way's green with the side road's pedestrians,
// an arrow for the through way, an arrow for the side road, then all pedestrians.

#include <vector>

#include "game/world/tl_graphics_control.h"

namespace world {

class TSemaphoreSystem : public eng::Component {
    ENG_COMPONENT(TSemaphoreSystem)
public:
    int semState = 0;
    int currentFlickCount = 0;
    float currentFlickRate = 0;
    bool greenFlicking = false;
    bool currentFlickerState = false;
    std::vector<eng::Ref<ViewCarSemaphore>> curCarLights;
    std::vector<eng::Ref<ViewCarSemaphore>> firstWayCarLights;
    std::vector<eng::Ref<ViewCarSemaphore>> secondWayCarLights;
    std::vector<eng::Ref<ViewPeopleSemaphore>> firstWayPeopleLights;
    std::vector<eng::Ref<ViewPeopleSemaphore>> secondWayPeopleLights;
    float greenTime = 0;
    float yellowTime = 0;
    float redTime = 0;
    float peopleTime = 0;
    float flickRate = 0;
    float arrowTime = 0;
    int maxFlickCount = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void OnStart() override { SetFlow(); }
    void OnFrame() override;
    void OnTriggerStay(eng::Component& other) override;
    void OnTriggerExit(eng::Component& other) override;

private:
    void SetFlow();
    eng::Sequence YellowOn();
    eng::Sequence Green();
    eng::Sequence Arrow();
    eng::Sequence PeopleLights();
    void StartFlick();
    void Flick();
    void EndFlick();
    eng::Sequence YellowOff();
    eng::Sequence Red();
    void ChangeSemaphoreState();
};

}  // namespace world
