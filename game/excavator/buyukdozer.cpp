/*
 * Button presses only set flags, which OnFrame turns into rotation steps until the matching
 * release clears them.
 */
#include "game/excavator/buyukdozer.h"

namespace excavator {

void buyukdozer::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, rotatedObject);
    ENG_FIELD(f, rotationSpeed, "deg/s");
    ENG_FIELD(f, govde);
    ENG_FIELD(f, sag);
    ENG_FIELD(f, sol);
    ENG_OP(f, butonsol);
    ENG_OP(f, butonsoldur);
    ENG_OP(f, butonsag);
    ENG_OP(f, butonsagdur);
    ENG_OP(f, kodsol);
    ENG_OP(f, kodsag);
}

// With both flags set the two equal and opposite turns cancel out.
void buyukdozer::OnFrame() {
    if (sol) kodsol();
    if (sag) kodsag();
}

void buyukdozer::butonsoldur() {
    sol = false;
    govde->SetRotation(eng::QuatIdentity());
}

void buyukdozer::butonsagdur() {
    sag = false;
    govde->SetRotation(eng::QuatIdentity());
}

// At the default 20 deg/s, a 0.05 s frame turns the part by 1 degree.
void buyukdozer::kodsol() {
    rotatedObject->transform().Rotate(eng::Dir::Up, -rotationSpeed * time().deltaTime, eng::Space::Self);
}

void buyukdozer::kodsag() {
    rotatedObject->transform().Rotate(eng::Dir::Up, rotationSpeed * time().deltaTime, eng::Space::Self);
}

}  // namespace excavator
