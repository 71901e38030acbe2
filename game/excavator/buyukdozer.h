#pragma once
// Turns a machine's part about its own vertical axis while a left or right button is
// held; a release snaps a body back to the world's unrotated orientation.

#include "platform/core/core.h"

namespace excavator {

class buyukdozer : public eng::Component {
    ENG_COMPONENT(buyukdozer)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

    eng::Ref<eng::GameObject> rotatedObject;
    float rotationSpeed = 20;  // deg/s
    eng::Ref<eng::Transform> govde;
    bool sag = false;
    bool sol = false;

    void butonsol() { sol = true; }
    void butonsoldur();
    void butonsag() { sag = true; }
    void butonsagdur();
    void kodsol();
    void kodsag();
};

}  // namespace excavator
