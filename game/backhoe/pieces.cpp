/*
 * Provides the shared mechanics of moving pieces: key checks, an angle turned within limits, a
 * position slid between two points, and cylinder aiming. RotatingPiece::Start should run before
 * the first Step, so that myRotation holds the target's real angles. Step then works from that
 * stored copy and writes back all three components, whereas SlidingPiece reads the target's
 * position afresh.
 */
#include "game/backhoe/pieces.h"

#include "platform/input/input.h"

namespace backhoe {

bool KeyTriple::Up(const eng::Input& in) const { return in.GetKey(KeyAB) && in.GetKey(KeyFOR); }
bool KeyTriple::Down(const eng::Input& in) const { return in.GetKey(KeyAB) && in.GetKey(KeyBAK); }

bool KeyTriple::Released(const eng::Input& in) const { return in.GetKeyUp(KeyFOR) || in.GetKeyUp(KeyBAK); }

void RotatingPiece::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, target);
    // Named by hand because the keys sit inside `keys` while their field names stay flat.
    f.Field("KeyFOR", keys.KeyFOR);
    f.Field("KeyAB", keys.KeyAB);
    f.Field("KeyBAK", keys.KeyBAK);
    ENG_FIELD(f, speed, "deg/s");
    ENG_FIELD(f, minAngle, "deg");
    ENG_FIELD(f, maxAngle, "deg");
    ENG_FIELD(f, myRotation, "deg");
    ENG_FIELD(f, myRotAxis);
}

void RotatingPiece::Start() {
    // Step and Angle index myRotation with this value, so it has to be in range before either
    // runs.
    if (myRotAxis < 0 || myRotAxis > 2) {
        eng::Log::Warn("backhoe", "myRotAxis " + std::to_string(myRotAxis) + " is not 0, 1 or 2; x is used");
        myRotAxis = 0;
    }
    auto* t = target.TryGet();
    if (!t) return;
    myRotation = t->localEulerAngles();
    float& a = myRotation[myRotAxis];
    // With limits -30 to 45, a target at -10 may be read as 350; 350 - 360 fits, so -10 is stored.
    // Left at 350, the first Step would clamp it to 45 and the piece would jump.
    if ((a < minAngle || a > maxAngle) && a - 360 >= minAngle && a - 360 <= maxAngle) a -= 360;
}

void RotatingPiece::Step(float sign, float dt) {
    myRotation[myRotAxis] = eng::Clamp(myRotation[myRotAxis] + sign * speed * dt, minAngle, maxAngle);
    target->SetLocalEulerAngles(myRotation);
}

float RotatingPiece::Angle() const { return myRotation[myRotAxis]; }

void SlidingPiece::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, target);
    f.Field("KeyFOR", keys.KeyFOR);
    f.Field("KeyAB", keys.KeyAB);
    f.Field("KeyBAK", keys.KeyBAK);
    ENG_FIELD(f, forwardPoint);
    ENG_FIELD(f, rearPoint);
    ENG_FIELD(f, speed, "m/s");
}

void SlidingPiece::Step(bool up, float dt) {
    target->SetLocalPosition(eng::MoveToward(target->localPosition(), up ? forwardPoint : rearPoint, speed * dt));
}

void AimCylinder(eng::Ref<eng::Transform>& first, eng::Ref<eng::Transform>& second) {
    eng::Transform* a = first.TryGet();
    eng::Transform* b = second.TryGet();
    if (!a || !b) return;
    a->LookAt(b->position(), a->up());
    b->LookAt(a->position(), b->up());
}

void SetPitch(eng::Ref<eng::AudioSource>& sound, float pitch) { sound->pitch = pitch; }

}  // namespace backhoe
