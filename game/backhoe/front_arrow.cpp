/*
 * Keeps the angles of arm, plate and linkage in armRot, plateRot and DetRot, changes them from
 * joystick, keys and slider, and writes them to the transforms once per frame. OnFrame refreshes
 * the four flags, acts on them, orders the limits, adds the key steps and writes the poses last.
 * PlateStep and ArmStep are the common path for these inputs, so they meet the same range checks.
 * The cylinders are aimed in OnAfterFrame, once the frame's poses are in place.
 */
#include "game/backhoe/front_arrow.h"

#include <utility>

#include "platform/input/input.h"

namespace backhoe {

void FrontArrow::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, KeyFOR1);
    ENG_FIELD(f, KeyAB1);
    ENG_FIELD(f, KeyBAK1);
    ENG_FIELD(f, KeyFOR2);
    ENG_FIELD(f, KeyAB2);
    ENG_FIELD(f, KeyBAK2);
    ENG_FIELD(f, Det);
    ENG_FIELD(f, arm);
    ENG_FIELD(f, plate);
    ENG_FIELD(f, armRot, "deg");
    ENG_FIELD(f, plateRot, "deg");
    ENG_FIELD(f, DetRot, "deg");
    ENG_FIELD(f, DetSpeed, "deg/s");
    ENG_FIELD(f, armSpeed, "deg/s");
    ENG_FIELD(f, plateSpeed, "deg/s");
    ENG_FIELD(f, minArmAngle, "deg");
    ENG_FIELD(f, maxArmAngle, "deg");
    ENG_FIELD(f, minDetAngle, "deg");
    ENG_FIELD(f, maxDetAngle, "deg");
    ENG_FIELD(f, minPlateAngle, "deg");
    ENG_FIELD(f, maxPlateAngle, "deg");
    ENG_FIELD(f, Pis1T);
    ENG_FIELD(f, Pis2T);
    ENG_FIELD(f, Pis1J);
    ENG_FIELD(f, Pis2J);
    ENG_FIELD(f, Pis1K);
    ENG_FIELD(f, Pis2K);
    ENG_FIELD(f, Pis1H);
    ENG_FIELD(f, Pis2H);
    ENG_FIELD(f, Pis1C);
    ENG_FIELD(f, Pis2C);
    ENG_FIELD(f, audioF);
    ENG_FIELD(f, pressing);
    ENG_FIELD(f, presiki);
    ENG_FIELD(f, kova);
    ENG_FIELD(f, kovaa);
    ENG_FIELD(f, sliderbir);
    ENG_OP(f, indirbuton);
    ENG_OP(f, indirbutondur);
    ENG_OP(f, kaldirbuton);
    ENG_OP(f, kaldirbutondur);
    ENG_OP(f, butononkovakaldir);
    ENG_OP(f, butononkovakaldirdur);
    ENG_OP(f, butononkovaindir);
    ENG_OP(f, butononkovaindirdur);
    ENG_OP_FLOAT(f, OnValueChanged);
}

void FrontArrow::OnStart() { audioF = gameObject().GetComponent<eng::AudioSource>(); }

void FrontArrow::OnFrame() {
    ReadJoystick();
    ActOnFlags();
    SwapLimits();
    Keys();
    WritePoses();
}

void FrontArrow::ReadJoystick() {
    const eng::Vec2 d = Get<eng::Input>().Joystick("dozer");
    // Strict comparisons leave a reading of exactly 0.3 either way at rest, and the two flags of
    // one axis can't both be set.
    pressing = d.x > kDeadZone;
    presiki = d.x < -kDeadZone;
    kova = d.y < -kDeadZone;
    kovaa = d.y > kDeadZone;
}

void FrontArrow::ActOnFlags() {
    const float dt = time().deltaTime;
    if (pressing) PlateStep(+plateSpeed * dt);
    if (presiki) PlateStep(-plateSpeed * dt);
    if (kova) ArmStep(+1);
    if (kovaa) ArmStep(-1);
}

void FrontArrow::PlateStep(float delta) {
    const float next = plateRot.x + delta;
    // The step is dropped, not shortened: with a maximum of 40, a step of 1 from 39.5 leaves the
    // plate at 39.5. The pitch rises only for an accepted step.
    if (next < minPlateAngle || next > maxPlateAngle) return;
    plateRot.x = next;
    backhoe::SetPitch(audioF, backhoe::kMovingPitch);
}

void FrontArrow::ArmStep(float sign) {
    const float step = sign * armSpeed * time().deltaTime;
    const float next = armRot.x + step;
    // Only the arm's range decides, and it is checked before anything changes, so the three angles
    // move together or not at all. A step of 2 takes arm 10, plate 5 and linkage 0 to 12, 3 and
    // -2.
    if (next < minArmAngle || next > maxArmAngle) return;
    armRot.x = next;
    plateRot.x -= step;
    DetRot.x -= step;
}

void FrontArrow::SwapLimits() {
    // With a minimum of 40 and a maximum of -10, any angle is below the one or above the other, so
    // ArmStep would refuse all movement until the pair is exchanged.
    if (minArmAngle > maxArmAngle) std::swap(minArmAngle, maxArmAngle);
    if (minPlateAngle > maxPlateAngle) std::swap(minPlateAngle, maxPlateAngle);
    if (minDetAngle > maxDetAngle) std::swap(minDetAngle, maxDetAngle);
}

void FrontArrow::Keys() {
    const auto& in = Get<eng::Input>();
    const float dt = time().deltaTime;
    if (in.GetKey(KeyAB1) && in.GetKey(KeyFOR1)) {
        ArmStep(+1);
        backhoe::SetPitch(audioF, backhoe::kMovingPitch);
    }
    if (in.GetKey(KeyAB1) && in.GetKey(KeyBAK1)) {
        ArmStep(-1);
        backhoe::SetPitch(audioF, backhoe::kMovingPitch);
    }
    // No SetPitch here, since PlateStep sets the pitch itself; ArmStep doesn't, so the arm pairs
    // above do it.
    if (in.GetKey(KeyAB2) && in.GetKey(KeyFOR2)) PlateStep(+plateSpeed * dt);
    if (in.GetKey(KeyAB2) && in.GetKey(KeyBAK2)) PlateStep(-plateSpeed * dt);
    // Comes after the steps, so a key let go in this frame overrides the moving pitch they set.
    if (in.GetKeyUp(KeyFOR1) || in.GetKeyUp(KeyBAK1) || in.GetKeyUp(KeyFOR2) || in.GetKeyUp(KeyBAK2))
        backhoe::SetPitch(audioF, backhoe::kRestPitch);
}

void FrontArrow::WritePoses() {
    arm->SetLocalEulerAngles(armRot);
    plate->SetLocalEulerAngles(plateRot);
    Det->SetLocalEulerAngles(DetRot);
}

// Changes only the stored angle, which shows at the next WritePoses. A value of 20 over a 0.02 s
// frame asks for a step of -0.4 degrees.
void FrontArrow::OnValueChanged(float value) { PlateStep(-value * time().deltaTime); }

void FrontArrow::OnAfterFrame() {
    backhoe::AimCylinder(Pis1T, Pis2T);
    backhoe::AimCylinder(Pis1J, Pis2J);
    backhoe::AimCylinder(Pis1K, Pis2K);
    backhoe::AimCylinder(Pis1H, Pis2H);
    backhoe::AimCylinder(Pis1C, Pis2C);
}

}  // namespace backhoe
