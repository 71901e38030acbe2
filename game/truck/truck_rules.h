#pragma once
// The truck's driving rules as plain functions of this frame's readings: brake
// torques and the brake and reversing lamps. ZelkTruckController gathers the readings
// and applies the results; the engine pitch, speed display and top-speed cap are the
// vehicle rules of game/shared.

namespace truck {

/// Brake torques in N·m: `front` on FL and FR, `rear` on BL1, BL2, BR1 and BR2.
struct BrakeTorques {
    float front = 0;
    float rear = 0;
    bool operator==(const BrakeTorques&) const = default;
};

/// Brake tuning as set on the truck: pedal, brake key, holding and coasting torques.
struct BrakeTuning {
    float brace = 0;     // per unit of backward input
    float maxBrace = 0;  // brake key
    float T = 0;         // holding brake, standstill without input
    float M = 0;         // coasting brake, rolling forward without input
};

/// What the brake step reads this frame.
struct BrakeReading {
    float v = 0;            // "Vertical"
    float rpmFL = 0;        // front left wheel
    float rpmBR2 = 0;       // rear right second wheel
    bool brakeLampLit = false;  // braceBL enabled before this step
    bool keyDown = false;   // braceKeye went down this frame
    bool keyUp = false;     // braceKeye went up this frame
};

/// What the brake step keeps from frame to frame.
struct BrakeState {
    BrakeTorques torques;
    bool revers_Bool = false;   // backward input reverses instead of braking
    bool bracKeye_Bool = true;  // brake key not held
};

enum class LampSwitch { Keep, On, Off };

/// The brake step: pedal braking, holding/coasting brake, reverse permission and the
/// brake key, in that order. Returns what the brake key does to the brake lamps.
LampSwitch BrakeStep(BrakeState& s, const BrakeReading& in, const BrakeTuning& k);

/// What the lamp rule does to the reversing lamps and to the brake lamps.
struct LampSwitches {
    LampSwitch revers = LampSwitch::Keep;
    LampSwitch brake = LampSwitch::Keep;
    bool operator==(const LampSwitches&) const = default;
};

/// Lamp rule: `checkRevers` is the front left rpm truncated toward zero, `v` the vertical input.
LampSwitches LampRule(int checkRevers, float v);

/// Front left rpm truncated toward zero, as the lamp rule reads it.
int CheckRevers(float rpmFL);

}  // namespace truck
