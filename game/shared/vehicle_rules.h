#pragma once
// Rules every wheeled machine drives by, as plain functions of this frame's readings:
// the engine speed and the pitch of its sound, the speed display and the top-speed cap.

#include <string>

#include "platform/core/math.h"

namespace shared {

/// Engine speed range and gearing of the truck's engine sound.
struct EngineSpeeds {
    float minEngineRPM = 1000;
    float maxEngineRPM = 6000;
    float gearShiftRate = 12;
    int currentGear = 0;
};

/// Engine speed in rpm from the two wheels' rpm, clamped to the engine's range.
float EngineRpm(float rpmFL, float rpmBR1, const EngineSpeeds& e);
/// Target pitch for an engine speed: 1..2.
float TargetPitch(float engineRPM, const EngineSpeeds& e);
/// Pitch after one frame of `dt` seconds heading for `target`.
float NextPitch(float pitch, float target, float dt);

/// Speed display: integer km/h of |velocity| (m/s), truncated, no unit.
std::string SpeedText(eng::Vec3 velocity);
/// Velocity scaled down to `maxSpeed` m/s when faster, all three components counted.
eng::Vec3 CapSpeed(eng::Vec3 velocity, float maxSpeed);

}  // namespace shared
