/*
 * Keeps the angles and distance of an orbit and turns them into a camera pose. Turn and Zoom only
 * change the numbers; Place must follow for the camera to move.
 */
#include "game/control/orbit.h"

namespace control {

void OrbitRig::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, distance, "m");
    ENG_FIELD(f, x, "deg");
    ENG_FIELD(f, y, "deg");
    ENG_FIELD(f, xSpeed);
    ENG_FIELD(f, ySpeed);
    ENG_FIELD(f, yMinLi, "deg");
    ENG_FIELD(f, yMaxLi, "deg");
}

float OrbitRig::LimitPitch(float pitch, float lo, float hi) {
    // One full turn is taken off before clamping: 370 becomes 10.
    if (pitch < -360) pitch += 360;
    if (pitch > 360) pitch -= 360;
    return eng::Clamp(pitch, lo, hi);
}

void OrbitRig::Turn(float mouseX, float mouseY) {
    x += mouseX * xSpeed * kTurnStep;
    y -= mouseY * ySpeed * kTurnStep;
    y = LimitPitch(y, yMinLi, yMaxLi);
}

void OrbitRig::Place(eng::Transform& camera, eng::Vec3 target) const {
    eng::Quat rotation = eng::Euler(y, x, 0);
    camera.SetRotation(rotation);
    // The offset is rotated with the camera, so it sits `distance` behind the target and faces it.
    camera.SetPosition(target + rotation * eng::Vec3(0, 0, -distance));
}

void OrbitRig::Zoom(float scroll) {
    // Only the sign counts, so each call moves by one unit however fast the wheel turns.
    if (scroll > 0) {
        distance -= 1;
    } else if (scroll < 0) {
        distance += 1;
    }
}

void OrbitRig::Pause() {
    xSpeed = 0;
    ySpeed = 0;
}

void OrbitRig::Resume() {
    xSpeed = kXSpeed;
    ySpeed = kYSpeed;
}

}  // namespace control
