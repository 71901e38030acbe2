#pragma once
// The truck canvas's buttons: each press/"dur" pair holds the key the truck (or the
// trailer, for coupling) reads, so a button and its key act alike. The pedals and
// the steering wheel are the interface's own AxisButton and SteeringWheel controls
// on "Vertical" and "Horizontal".

#include "platform/core/core.h"

namespace truck {

class ZelkTruckController;

class TruckButtons : public eng::Component {
    ENG_COMPONENT(TruckButtons)
public:
    eng::Ref<ZelkTruckController> truck;
    /// The trailers' coupling key (`connected`).
    eng::Key connectedKey = eng::Key::None;

    void Bind(eng::FieldVisitor& f) override;

    void butonfren();
    void butonfrendur();
    void butonspor();
    void butonspordur();
    void butonfar();
    void butonfardur();
    void butonsinyal();
    void butonsinyaldur();
    void butontekerkaldir();
    void butontekerkaldirdur();
    void butontekerindir();
    void butontekerindirdur();
    void butonbaglan();
    void butonbaglandur();

private:
    void Hold(eng::Key k, bool down);
};

}  // namespace truck
