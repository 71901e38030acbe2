#include "game/truck/truck_rules.h"

#include <cmath>

namespace truck {

namespace {
// Rear wheels brake with this share of the front wheels' pedal torque.
constexpr float kRearShare = 1.8f;
// Holding brake below this front-left rpm, coasting brake above the other.
constexpr float kHoldBelowRpm = 0.5f;
constexpr float kCoastAboveRpm = 6.0f;
// Backward input reverses once the rear right second wheel is slower than this.
constexpr float kReverseBelowRpm = 5.0f;

void PedalBraking(BrakeState& s, const BrakeReading& in, const BrakeTuning& k) {
    if (in.v < 0 && !s.revers_Bool) {
        float pedal = k.brace * std::fabs(in.v);
        s.torques = {pedal, pedal / kRearShare};
    } else if (s.bracKeye_Bool) {
        s.torques = {0, 0};
    }
}

void HoldingAndCoasting(BrakeState& s, const BrakeReading& in, const BrakeTuning& k) {
    if (in.brakeLampLit || in.v != 0) return;
    if (in.rpmFL < kHoldBelowRpm)
        s.torques.rear = k.T;
    else if (in.rpmFL > kCoastAboveRpm)
        s.torques.rear = k.M;
}

LampSwitch BrakeKey(BrakeState& s, const BrakeReading& in, const BrakeTuning& k) {
    if (in.keyDown) {
        s.torques = {k.maxBrace, k.maxBrace};
        s.bracKeye_Bool = false;
        return LampSwitch::On;
    }
    if (in.keyUp) {
        s.torques.rear = 0;  // the front wheels are freed by the next frame's pedal step
        s.bracKeye_Bool = true;
        return LampSwitch::Off;
    }
    return LampSwitch::Keep;
}
}  // namespace

LampSwitch BrakeStep(BrakeState& s, const BrakeReading& in, const BrakeTuning& k) {
    PedalBraking(s, in, k);
    HoldingAndCoasting(s, in, k);
    s.revers_Bool = in.v <= 0 && in.rpmBR2 < kReverseBelowRpm;
    return BrakeKey(s, in, k);
}

int CheckRevers(float rpmFL) { return int(std::trunc(rpmFL)); }

LampSwitches LampRule(int checkRevers, float v) {
    LampSwitches out;
    if (checkRevers < 0 && v <= 0)
        out.revers = LampSwitch::On;
    else if (checkRevers >= 0)
        out.revers = LampSwitch::Off;
    if (v < 0 && checkRevers != 0) out.brake = checkRevers > 0 ? LampSwitch::On : LampSwitch::Off;
    return out;
}

}  // namespace truck
