/*
 * Keeps an eased copy of the target's position and heading, and derives the camera's pose from
 * that copy once the frame's movement is done. A target other than the last one snapped to is
 * jumped to instead of eased toward.
 */
#include "platform/services/chase_camera.h"

#include <cmath>

#include "platform/core/runtime.h"

namespace eng {

float HeadingOf(Vec3 direction, float fallback) {
    Vec3 flat = ProjectOnPlane(direction, Dir::Up);
    // A nearly vertical direction leaves no usable yaw, so the caller's current heading is kept.
    if (Length(flat) < 1e-5f) return fallback;
    return std::atan2(flat.x, flat.z) * kRad2Deg;
}

void ChaseCamera::Bind(FieldVisitor& f) {
    ENG_FIELD(f, target);
    ENG_FIELD(f, distance, "m");
    ENG_FIELD(f, height, "m");
    ENG_FIELD(f, pitch, "deg");
    ENG_FIELD(f, followRate, "1/s");
    ENG_FIELD(f, turnRate, "1/s");
}

void ChaseCamera::OnStart() { Snap(); }

void ChaseCamera::OnAfterFrame() {
    const Transform* t = target.TryGet();
    if (!t) return;
    if (t != snappedTo_) {
        Snap();
    } else {
        Follow(*t, time().deltaTime);
    }
    Place();
}

void ChaseCamera::Snap() {
    const Transform* t = target.TryGet();
    snappedTo_ = t;
    if (!t) return;
    anchor_ = t->position();
    heading_ = Repeat(HeadingOf(t->forward(), heading_), 360.0f);
    Place();
}

Vec3 ChaseCamera::PlaceFor(Vec3 point, float headingDeg) const {
    Vec3 back = AngleAxis(headingDeg, Dir::Up) * Vec3(0, 0, -distance);
    return point + back + Vec3(0, height, 0);
}

// Exponential easing: the same feel at any frame rate.
void ChaseCamera::Follow(const Transform& t, float dt) {
    // With followRate 8, one 0.1 s step or two of 0.05 s both leave e^-0.8, about 45%, of the gap
    // to a still target.
    float move = 1.0f - std::exp(-followRate * dt);
    float turn = 1.0f - std::exp(-turnRate * dt);
    anchor_ = Approach(anchor_, t.position(), move);
    float wanted = HeadingOf(t.forward(), heading_);
    // Easing the signed difference crosses north the short way: 350 toward 10 with turn 0.5 gives
    // 360, wrapped to 0.
    heading_ = Repeat(heading_ + DeltaAngle(heading_, wanted) * turn, 360.0f);
}

void ChaseCamera::Place() {
    transform().SetRotation(Euler(pitch, heading_, 0));
    transform().SetPosition(PlaceFor(anchor_, heading_));
}

}  // namespace eng
