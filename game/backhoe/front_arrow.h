#pragma once
// The backhoe loader's front loader: the lifting arm, the bucket plate and the
// linkage. Lifting the arm turns the plate and the linkage back by the same angle so
// that the bucket keeps its attitude; a plate step that would leave its range is
// skipped. Driven by the joystick "dozer" (which overwrites the button flags every
// frame), by key pairs and by the plate slider.

#include "game/backhoe/pieces.h"
#include "platform/ui/ui.h"

namespace backhoe {
class FrontArrow : public eng::Component {
    ENG_COMPONENT(FrontArrow)
public:
    eng::Key KeyFOR1 = eng::Key::None, KeyAB1 = eng::Key::None, KeyBAK1 = eng::Key::None;
    eng::Key KeyFOR2 = eng::Key::None, KeyAB2 = eng::Key::None, KeyBAK2 = eng::Key::None;
    eng::Ref<eng::Transform> Det, arm, plate;
    eng::Vec3 armRot{0}, plateRot{0}, DetRot{0};
    float DetSpeed = 0, armSpeed = 0, plateSpeed = 0;
    float minArmAngle = 0, maxArmAngle = 0, minDetAngle = 0, maxDetAngle = 0, minPlateAngle = 0, maxPlateAngle = 0;
    eng::Ref<eng::Transform> Pis1T, Pis2T, Pis1J, Pis2J, Pis1K, Pis2K, Pis1H, Pis2H, Pis1C, Pis2C;
    eng::Ref<eng::AudioSource> audioF;
    bool pressing = false, presiki = false, kova = false, kovaa = false;
    eng::Ref<eng::Slider> sliderbir;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    // Control flag pairs of the on-screen buttons.
    void indirbuton() { pressing = true; }
    void indirbutondur() { pressing = false; }
    void kaldirbuton() { presiki = true; }
    void kaldirbutondur() { presiki = false; }
    void butononkovakaldir() { kova = true; }
    void butononkovakaldirdur() { kova = false; }
    void butononkovaindir() { kovaa = true; }
    void butononkovaindirdur() { kovaa = false; }
    /// The plate slider: a plate step of -value × frame time.
    void OnValueChanged(float value);

    /// One plate step by `delta` degrees; skipped when it would leave the plate's range.
    void PlateStep(float delta);
    /// One arm step of `sign` × armSpeed × frame time, with the plate and linkage turned back.
    void ArmStep(float sign);

private:
    void ReadJoystick();
    void ActOnFlags();
    void SwapLimits();
    void Keys();
    void WritePoses();
};

}  // namespace backhoe
