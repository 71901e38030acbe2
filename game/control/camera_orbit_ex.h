#pragma once
// The plain orbit camera: one fixed target, the pointer turns it, the scroll wheel
// zooms, and the right Shift key pauses the orbit while held.

#include "game/control/orbit.h"
#include "platform/core/core.h"

namespace control {

class CameraOrbitEx : public eng::Component {
    ENG_COMPONENT(CameraOrbitEx)
public:
    eng::Ref<eng::Transform> target_Car;
    OrbitRig orbit;  // distance, x, y, xSpeed, ySpeed, yMinLi, yMaxLi

    void Bind(eng::FieldVisitor& f) override;
    void OnAfterFrame() override;

private:
    void PauseKey();
};

}  // namespace control
