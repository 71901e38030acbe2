/*
 * Switches the excavator's script and its canvas on or off together through one shared setter.
 */
#include "game/excavator/excavator_seat.h"

namespace excavator {

void ExcavatorSeat::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, excavator);
    ENG_FIELD(f, canvas);
    ENG_OP(f, binis);
    ENG_OP(f, inis);
}

void ExcavatorSeat::Set(bool on) {
    canvas->SetEnabled(on);
    excavator->SetEnabled(on);
}

}  // namespace excavator
