#pragma once
// Receives the animation events at the ends of the joint clips and writes the end
// position back into the excavator's animator, stopping the joint.

#include "platform/core/core.h"

namespace excavator {

class ExcavatorScript;

class ResetSpeed : public eng::Component {
    ENG_COMPONENT(ResetSpeed)
public:
    void Bind(eng::FieldVisitor& f) override;

    eng::Ref<ExcavatorScript> excav;

    void BigArmPosition(int pos);
    void SmallArmPosition(int pos);
    void ShovelPosition(int pos);

private:
    void Write(const char* position, const char* speed, int pos);
};

}  // namespace excavator
