// ZelkTruckController: lamp rule, headlights, turn signals and the wheel lift.

#include "game/shared/button_colors.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/input/input.h"

namespace truck {

using shared::kOff;
using shared::kOn;

namespace {
constexpr double kBlinkHalfPeriod = 0.3;  // seconds on, then off
}  // namespace

// Runs after Brace in the frame, so where the lamp rule decides, it overrides what the brake key
// did to the brake lamps. At 40 rpm with input -1 the brake lamps go on and the reversing lamps
// off; at -3.7 rpm, cut to -3, it is the other way round. At 0.4 rpm, cut to 0, the brake lamps
// are left alone.
void ZelkTruckController::Light() {
    checkRevers_int = truck::CheckRevers(wheelColFL->rpm());
    truck::LampSwitches lamps = truck::LampRule(checkRevers_int, m_Vertical);
    if (lamps.revers != truck::LampSwitch::Keep) {
        reversBL->SetEnabled(lamps.revers == truck::LampSwitch::On);
        reversBR->SetEnabled(lamps.revers == truck::LampSwitch::On);
    }
    if (lamps.brake != truck::LampSwitch::Keep) {
        braceBL->SetEnabled(lamps.brake == truck::LampSwitch::On);
        braceBR->SetEnabled(lamps.brake == truck::LampSwitch::On);
    }
    HeadlightToggle();
    TurnSignalToggle();
}

void ZelkTruckController::HeadlightToggle() {
    if (!Get<eng::Input>().GetKeyDown(headlightsKey)) return;
    // headlightsKey_Bool holds what the next press will do, not the present state: true means the
    // lamps will go on. It is flipped at the end.
    bool on = headlightsKey_Bool;
    for (auto& lamp : headlights) lamp->SetEnabled(on);
    lightIm->color = on ? kOn : kOff;
    if (on)
        Glass().EnableKeyword("_EMISSION");
    else
        Glass().DisableKeyword("_EMISSION");
    headlightsSound->Play();
    headlightsKey_Bool = !on;
}

void ZelkTruckController::TurnSignalToggle() {
    if (!Get<eng::Input>().GetKeyDown(trunSignalKey)) return;
    // True means the next press starts the blinking, false that it stops it.
    if (trunSignal_Bool) {
        StartSequence("TrunSignalIE", TrunSignalIE());
        trunSignalSound->Play();
        trunSignal_Bool = false;
    } else {
        StopSequence("TrunSignalIE");
        trunSignalSound->Stop();
        turnSignalIm->color = kOff;
        // The sequence may be stopped in its lit half, so the lamps and the button colour are put
        // out by hand.
        for (auto& lamp : trunSignal) lamp->SetEnabled(false);
        trunSignal_Bool = true;
    }
}

void ZelkTruckController::SetTurnSignals(bool on) {
    for (auto& lamp : trunSignal) lamp->SetEnabled(on);
    turnSignalIm->color = on ? kOn : kOff;
}

// Loops until StopSequence ends it. The first flash comes 0.3 s after the key press, then one
// every 0.6 s.
eng::Sequence ZelkTruckController::TrunSignalIE() {
    co_await eng::WaitSeconds(kBlinkHalfPeriod);
    for (;;) {
        SetTurnSignals(true);
        co_await eng::WaitSeconds(kBlinkHalfPeriod);
        SetTurnSignals(false);
        co_await eng::WaitSeconds(kBlinkHalfPeriod);
    }
}

void ZelkTruckController::WheelLiftKeys() {
    auto& input = Get<eng::Input>();
    // Either key counts, and the result is used only when neither branch above it moves the wheels
    // in this frame.
    bool upWentUp = input.GetKeyUp(wheelUpKey) || input.GetKeyUp(wheelDownKey);
    if (input.GetKey(wheelUpKey) && maxminWheelUp > minWheelUp) {
        wheelUpTruck_Bool = true;
        WheelUpTruck();
    } else if (input.GetKey(wheelDownKey) && maxminWheelUp < maxWheelUp) {
        wheelUpTruck_Bool = false;
        WheelUpTruck();
    } else if (upWentUp) {
        wheelUpSound->Stop();
        wheelUpSound->PlayOneShot(clip2, 1.0f);
    }
    if (input.GetKeyDown(wheelUpKey) || input.GetKeyDown(wheelDownKey)) {
        wheelUpSound->clip = clip1;
        wheelUpSound->Play();
    }
    // Exact comparison works because the clamp below stores the limit itself: a step past
    // minWheelUp becomes minWheelUp, and the next frame matches it and silences the sound.
    if (maxminWheelUp == minWheelUp || maxminWheelUp == maxWheelUp) wheelUpSound->Stop();
    maxminWheelUp = eng::Clamp(maxminWheelUp, minWheelUp, maxWheelUp);
}

void ZelkTruckController::WheelUpTruck() {
    // The up key lowers the collider centres and the down key raises them. At speed 0.5 and a
    // frame of 0.02 s the step is 0.01.
    float step = speedWheelUp * time().deltaTime * (wheelUpTruck_Bool ? -1.0f : 1.0f);
    for (eng::WheelCollider* w : AllWheels()) {
        eng::Vec3 c = w->center;
        c.y += step;
        w->center = c;
        // The tracked height is that of the last wheel in AllWheels; it stands for all six, which
        // move by the same step.
        maxminWheelUp = c.y;
    }
}

}  // namespace truck
