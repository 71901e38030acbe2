#pragma once
// The backhoe drive's rules as plain functions: back wheel torques from the throttle,
// the engine pitch, and where a visible wheel sits and how it is turned.

#include "platform/core/math.h"

namespace backhoe {

struct WheelTorques {
    float motor = 0;
    float brake = 0;
    bool operator==(const WheelTorques&) const = default;
};

/// Throttle exactly 0: the brake `braking` holds the machine and the motor rests; any other
/// throttle (reverse included) drives with `maxAccel` × v and no brake.
WheelTorques BackWheelTorques(float v, float maxAccel, float braking);

/// Engine pitch after a frame: toward `maxPitch` by 0.8 × dt of the gap with the throttle
/// forward, toward `minPitch` by 1.5 × dt with it released; unchanged in reverse.
float EnginePitch(float pitch, float throttle, float minPitch, float maxPitch, float dt);

/// Spin angle after one physics step of `dt` seconds at `rpm`, kept within 0..360.
float NextSpin(float degrees, float rpm, float dt);

/// A visible wheel on the ground: its contact point raised by its radius along the vehicle's up.
eng::Vec3 ContactPosition(eng::Vec3 contact, eng::Vec3 vehicleUp, float radius);

/// A visible wheel's local rotation: its start rotation turned by the steer angle about the
/// vehicle's up, then spun about its axle.
eng::Quat WheelRotation(eng::Quat start, float steerDeg, float spinDeg);

}  // namespace backhoe
