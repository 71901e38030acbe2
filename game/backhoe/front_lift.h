#pragma once
// The backhoe loader's left and right front lifting parts: each slides between its
// forward and rear end points while its key pair is held, and the rear arm's hydraulic
// sound (`soundG`) plays at the moving pitch.

#include "game/backhoe/pieces.h"

namespace backhoe {
class RearArron;

class FrontLift : public eng::Component {
    ENG_COMPONENT(FrontLift)
public:
    eng::Ref<eng::Transform> targetL, targetR;
    eng::Key KeyFOR_L = eng::Key::None, KeyAB_L = eng::Key::None, KeyBAK_L = eng::Key::None;
    eng::Key KeyFOR_R = eng::Key::None, KeyAB_R = eng::Key::None, KeyBAK_R = eng::Key::None;
    eng::Vec3 forwardL{0}, rearL{0}, forwardR{0}, rearR{0};
    float speed = 0;  // units per second
    eng::Ref<RearArron> soundG;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

    /// One step of the left or right part toward its forward (`up`) or rear end point.
    void StepLeft(bool up);
    void StepRight(bool up);

private:
    void Work(const backhoe::KeyTriple& keys, bool left);
};

}  // namespace backhoe
