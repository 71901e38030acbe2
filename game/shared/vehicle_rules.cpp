/*
 * Pure calculations on the values passed in; the caller keeps the state, such as the current
 * pitch, between frames.
 */
#include "game/shared/vehicle_rules.h"

#include <cmath>

namespace shared {

float EngineRpm(float rpmFL, float rpmBR1, const EngineSpeeds& e) {
    // With the default range, wheels at 50 rpm each give 1000 + 12 * 100 = 2200 rpm in gear 0 and
    // 1100 in gear 1.
    float rpm = (e.minEngineRPM + e.gearShiftRate * std::fabs(rpmFL + rpmBR1)) / float(e.currentGear + 1);
    return eng::Clamp(rpm, e.minEngineRPM, e.maxEngineRPM);
}

float TargetPitch(float engineRPM, const EngineSpeeds& e) {
    float x = (engineRPM - e.minEngineRPM / 1.82f) / (e.minEngineRPM + e.maxEngineRPM);
    return 1.0f + eng::Clamp01(x);
}

float NextPitch(float pitch, float target, float dt) {
    return pitch + (target - pitch) * std::fmin(1.0f, 5.0f * dt);
}

std::string SpeedText(eng::Vec3 velocity) {
    return std::to_string(int(std::trunc(eng::Length(velocity) * 3.6f)));
}

eng::Vec3 CapSpeed(eng::Vec3 velocity, float maxSpeed) {
    // Comparing squares saves a root, and a zero velocity never gets to Normalize.
    if (glm::dot(velocity, velocity) > maxSpeed * maxSpeed) return eng::Normalize(velocity) * maxSpeed;
    return velocity;
}

}  // namespace shared
