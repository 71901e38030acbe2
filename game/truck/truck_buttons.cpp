/*
 * Turns on-screen buttons into key presses. Each bound operation passes a key and a direction to
 * Hold, which presses or releases it in the shared input service, where the truck's own key checks
 * pick it up. The keys come from the truck's fields at the moment of the call, so rebinding a key
 * there also moves its button.
 */
#include "game/truck/truck_buttons.h"

#include "game/truck/zelk_truck_controller.h"
#include "platform/input/input.h"

namespace truck {

void TruckButtons::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, truck);
    ENG_FIELD(f, connectedKey);
    ENG_OP(f, butonfren);
    ENG_OP(f, butonfrendur);
    ENG_OP(f, butonspor);
    ENG_OP(f, butonspordur);
    ENG_OP(f, butonfar);
    ENG_OP(f, butonfardur);
    ENG_OP(f, butonsinyal);
    ENG_OP(f, butonsinyaldur);
    ENG_OP(f, butontekerkaldir);
    ENG_OP(f, butontekerkaldirdur);
    ENG_OP(f, butontekerindir);
    ENG_OP(f, butontekerindirdur);
    ENG_OP(f, butonbaglan);
    ENG_OP(f, butonbaglandur);
}

// The key stays down until the matching release, so a button needs both of its operations wired;
// the lift, for one, moves for as long as its key is held.
void TruckButtons::Hold(eng::Key k, bool down) {
    auto& input = Get<eng::Input>();
    if (down)
        input.PressKey(k);
    else
        input.ReleaseKey(k);
}

void TruckButtons::butonfren() { Hold(truck->braceKeye, true); }
void TruckButtons::butonfrendur() { Hold(truck->braceKeye, false); }
void TruckButtons::butonspor() { Hold(truck->sportMotor, true); }
void TruckButtons::butonspordur() { Hold(truck->sportMotor, false); }
void TruckButtons::butonfar() { Hold(truck->headlightsKey, true); }
void TruckButtons::butonfardur() { Hold(truck->headlightsKey, false); }
void TruckButtons::butonsinyal() { Hold(truck->trunSignalKey, true); }
void TruckButtons::butonsinyaldur() { Hold(truck->trunSignalKey, false); }
void TruckButtons::butontekerkaldir() { Hold(truck->wheelUpKey, true); }
void TruckButtons::butontekerkaldirdur() { Hold(truck->wheelUpKey, false); }
void TruckButtons::butontekerindir() { Hold(truck->wheelDownKey, true); }
void TruckButtons::butontekerindirdur() { Hold(truck->wheelDownKey, false); }
// Coupling takes its key from this component, not from the truck, so connectedKey has to equal the
// trailers' `connected` key.
void TruckButtons::butonbaglan() { Hold(connectedKey, true); }
void TruckButtons::butonbaglandur() { Hold(connectedKey, false); }

}  // namespace truck
