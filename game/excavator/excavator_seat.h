#pragma once
// Getting into and out of the excavator on a level it shares with another machine: getting
// in switches its controls and canvas on, getting out switches them off, so that its keys
// stay quiet while the other machine is driven.

#include "game/excavator/excavator_script.h"
#include "platform/ui/ui.h"

namespace excavator {

class ExcavatorSeat : public eng::Component {
    ENG_COMPONENT(ExcavatorSeat)
public:
    void Bind(eng::FieldVisitor& f) override;

    eng::Ref<ExcavatorScript> excavator;
    eng::Ref<eng::Canvas> canvas;

    void binis() { Set(true); }
    void inis() { Set(false); }

private:
    void Set(bool on);
};

}  // namespace excavator
