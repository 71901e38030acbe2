/*
 * Computes torques, engine pitch and wheel poses from plain values and keeps no state, so the
 * caller passes the previous pitch and spin back in.
 */
#include "game/backhoe/drive_rules.h"

namespace backhoe {

WheelTorques BackWheelTorques(float v, float maxAccel, float braking) {
    if (v == 0) return {0, braking};
    return {maxAccel * v, 0};
}

float EnginePitch(float pitch, float throttle, float minPitch, float maxPitch, float dt) {
    if (throttle > 0) return eng::Approach(pitch, maxPitch, 0.8f * dt);
    if (throttle == 0) return eng::Approach(pitch, minPitch, 1.5f * dt);
    return pitch;
}

// rpm × 360 / 60 is degrees per second: 60 rpm for 0.02 s adds 7.2, so 355 wraps to 2.2.
float NextSpin(float degrees, float rpm, float dt) { return eng::Repeat(degrees + rpm * 360.0f / 60.0f * dt, 360.0f); }

eng::Vec3 ContactPosition(eng::Vec3 contact, eng::Vec3 vehicleUp, float radius) { return contact + vehicleUp * radius; }

eng::Quat WheelRotation(eng::Quat start, float steerDeg, float spinDeg) {
    return eng::Euler(0, steerDeg, 0) * eng::Euler(spinDeg, 0, 0) * start;
}

}  // namespace backhoe
