/*
 * Drives the six-wheeled carrier. While powerCarBool is set, each frame reads the two input axes
 * and then applies motor torque, steering and brakes, in that order; engine pitch and speed text
 * are updated with or without power. Braking depends on state kept between frames: revers_Bool,
 * bracKey_Bool and the left brake light, which doubles as the sign that the brake key is held.
 * Wheel torques stay as last written, so the order of the checks in the brake step decides which
 * one holds.
 */
#include "game/crane/zelk_compact_car.h"

#include <cmath>

#include "game/shared/button_colors.h"
#include "game/shared/vehicle_rules.h"
#include "platform/input/input.h"

namespace crane {

namespace {
constexpr float kRearBrakeShare = 1.8f;    // third axle brakes with 1/1.8 of the pedal torque
constexpr float kHoldRpm = 0.5f;           // below: holding brake at standstill
constexpr float kCoastRpm = 6.0f;          // above: coasting brake without input
constexpr float kReverseRpm = 5.0f;        // below: backward input reverses instead of braking
constexpr float kIdleRpmDivisor = 1.82f;   // engine formula constants
constexpr float kMaxPitch = 2.0f;
}  // namespace

void ZelkCompactCar::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, rigCrane), ENG_FIELD(f, centerOfMassObj), ENG_FIELD(f, matLight), ENG_FIELD(f, powerCarBool);
    ENG_FIELD(f, wColL1), ENG_FIELD(f, wColL2), ENG_FIELD(f, wColL3);
    ENG_FIELD(f, wColR1), ENG_FIELD(f, wColR2), ENG_FIELD(f, wColR3);
    ENG_FIELD(f, wTransL1), ENG_FIELD(f, wTransL2), ENG_FIELD(f, wTransL3);
    ENG_FIELD(f, wTransR1), ENG_FIELD(f, wTransR2), ENG_FIELD(f, wTransR3);
    ENG_FIELD(f, sportKey), ENG_FIELD(f, motor, "N·m"), ENG_FIELD(f, maxMotor, "m/s"), ENG_FIELD(f, spotrMotor, "N·m");
    ENG_FIELD(f, m_Vertical), ENG_FIELD(f, spotrMotor_Bool), ENG_FIELD(f, revers_Bool), ENG_FIELD(f, m_Horizontal);
    ENG_FIELD(f, steerFor, "deg"), ENG_FIELD(f, steerBack, "deg"), ENG_FIELD(f, braceKeye);
    ENG_FIELD(f, brace, "N·m"), ENG_FIELD(f, maxBrace, "N·m"), ENG_FIELD(f, bracKey_Bool);
    ENG_FIELD(f, T, "N·m"), ENG_FIELD(f, M, "N·m"), ENG_FIELD(f, brakeIm), ENG_FIELD(f, speedCraneText);
    ENG_FIELD(f, brakeLightL), ENG_FIELD(f, brakeLightR), ENG_FIELD(f, motorSound);
    ENG_FIELD(f, maxEngineRPM, "rpm"), ENG_FIELD(f, minEngineRPM, "rpm"), ENG_FIELD(f, engineRPM, "rpm");
    ENG_FIELD(f, currentGear), ENG_FIELD(f, gearShiftRate), ENG_FIELD(f, pitchSoundCrane);
    ENG_FIELD(f, trunSignalKey), ENG_FIELD(f, headlightsKey), ENG_FIELD(f, headlightsKey_Bool);
    ENG_FIELD(f, trunSignalKey_Bool), ENG_FIELD(f, checkRevers_int), ENG_FIELD(f, trunSignalIm), ENG_FIELD(f, lightIm);
    ENG_FIELD(f, reversLightL), ENG_FIELD(f, reversLightR), ENG_FIELD(f, headlightsFL), ENG_FIELD(f, headlightsFR);
    ENG_FIELD(f, trunSignal), ENG_FIELD(f, headlightsSound), ENG_FIELD(f, trunSignalSound);
}

void ZelkCompactCar::OnStart() {
    rigCrane->SetCenterOfMass(centerOfMassObj->localPosition());
    if (!matLight) throw eng::MissingReference("matLight", "Material");
    matLight->DisableKeyword("_EMISSION");
}

void ZelkCompactCar::OnFrame() {
    if (powerCarBool) {
        const auto& in = Get<eng::Input>();
        m_Horizontal = in.GetAxis("Horizontal");
        m_Vertical = in.GetAxis("Vertical");
        Motor();
        Steer();
        Brace();
    }
    SoundEngine();
    ShowSpeed();
}

void ZelkCompactCar::Motor() {
    // The flag reads opposite to its name: true selects the normal motor torque, false the sport
    // torque. The sport key is read at the end of this method, so a press changes the torque from
    // the next frame on.
    const float torque = (spotrMotor_Bool ? motor : spotrMotor) * m_Vertical;
    for (auto* w : {&wColL1, &wColL2, &wColL3, &wColR1, &wColR2, &wColR3}) (*w)->motorTorque = torque;
    const eng::Vec3 v = rigCrane->velocity();
    const eng::Vec3 capped = shared::CapSpeed(v, maxMotor);
    if (capped != v) rigCrane->SetVelocity(capped);
    UpdateWheelPoses();
    const auto& in = Get<eng::Input>();
    if (in.GetKeyDown(sportKey))
        spotrMotor_Bool = false;
    else if (in.GetKeyUp(sportKey))
        spotrMotor_Bool = true;
}

void ZelkCompactCar::UpdateWheelPoses() {
    UpdateWheel(*wColL1, *wTransL1);
    UpdateWheel(*wColL2, *wTransL2);
    UpdateWheel(*wColL3, *wTransL3);
    UpdateWheel(*wColR1, *wTransR1);
    UpdateWheel(*wColR2, *wTransR2);
    UpdateWheel(*wColR3, *wTransR3);
}

void ZelkCompactCar::UpdateWheel(eng::WheelCollider& col, eng::Transform& wheel) {
    eng::Vec3 p;
    eng::Quat q;
    col.GetWorldPose(p, q);
    wheel.SetPositionAndRotation(p, q);
}

// The third axle turns against the first two to tighten the curve. With steerFor 30, steerBack 10
// and half input, the front wheels stand at 15 degrees and the rear ones at -5.
void ZelkCompactCar::Steer() {
    const float front = steerFor * m_Horizontal;
    const float back = -(steerBack * m_Horizontal);
    wColL1->steerAngle = front;
    wColL2->steerAngle = front;
    wColR1->steerAngle = front;
    wColR2->steerAngle = front;
    wColL3->steerAngle = back;
    wColR3->steerAngle = back;
}

// `front` goes to the first two axles, `back` to the third alone.
void ZelkCompactCar::SetBrakes(float front, float back) {
    for (auto* w : {&wColL1, &wColL2, &wColR1, &wColR2}) (*w)->brakeTorque = front;
    wColL3->brakeTorque = back;
    wColR3->brakeTorque = back;
}

void ZelkCompactCar::Brace() {
    const float v = m_Vertical;
    // Backward input brakes while the carrier still rolls forward. With a brace of 900 and an
    // input of -0.5, the first two axles get 450 and the third 250. Otherwise the brakes are
    // cleared, unless the brake key is held, when its torque has to stay.
    if (v < 0 && !revers_Bool)
        SetBrakes(brace * std::fabs(v), brace * std::fabs(v) / kRearBrakeShare);
    else if (bracKey_Bool)
        SetBrakes(0, 0);
    // Without input and with the brake key up, T holds the carrier below 0.5 rpm, which includes
    // rolling backward, and M slows it above 6 rpm. In between, the wheels keep the zero torque
    // set above and roll freely.
    if (!brakeLightL->enabled()) {
        const float rpm = wColL1->rpm();
        if (v == 0 && rpm < kHoldRpm)
            SetBrakes(T, T);
        else if (v == 0 && rpm > kCoastRpm)
            SetBrakes(M, M);
    }
    // Worked out after the braking above, so it takes effect in the next frame. At 40 rpm backward
    // input brakes; once the wheel falls below 5 rpm the flag turns true and the same input
    // reverses. Standing without input sets it too, so reversing from rest starts without braking.
    revers_Bool = v <= 0 && wColL1->rpm() < kReverseRpm;
    const auto& in = Get<eng::Input>();
    // Comes last so that a key press or release overrides whatever the checks above wrote this
    // frame.
    if (in.GetKeyDown(braceKeye)) {
        SetBrakes(maxBrace, maxBrace);
        brakeLightL->SetEnabled(true);
        brakeLightR->SetEnabled(true);
        brakeIm->color = shared::kBrakeHeld;
        // False means the key is down, and stops the clearing branch above from wiping the full
        // brake torque in the following frames.
        bracKey_Bool = false;
    } else if (in.GetKeyUp(braceKeye)) {
        SetBrakes(0, 0);
        brakeLightL->SetEnabled(false);
        brakeLightR->SetEnabled(false);
        brakeIm->color = shared::kBrakeFree;
        bracKey_Bool = true;
    }
}

void ZelkCompactCar::SoundEngine() {
    const float wheelRpm = wColL1->rpm();
    // Reversing revs the engine like driving forward, since the wheel speed is taken without its
    // sign. With limits of 1000 and 3000, a gearShiftRate of 10, gear 0 and a wheel at 50 rpm, the
    // result is (1000 + 10 * 100) / 1 = 2000.
    engineRPM = eng::Clamp((minEngineRPM + gearShiftRate * std::fabs(wheelRpm + wheelRpm)) / float(currentGear + 1),
                           minEngineRPM, maxEngineRPM);
    // Continuing that example, (2000 - 549) / 4000 gives about 0.36, and a base pitch of 1 leads
    // to a target of about 1.36. At standstill the share is still about 0.11, so the idle target
    // lies a little above pitchSoundCrane.
    const float x = eng::Clamp01((engineRPM - minEngineRPM / kIdleRpmDivisor) / (minEngineRPM + maxEngineRPM));
    const float target = pitchSoundCrane + (kMaxPitch - pitchSoundCrane) * x;
    eng::AudioSource& sound = *motorSound;
    sound.pitch = shared::NextPitch(sound.pitch, target, time().deltaTime);
}

void ZelkCompactCar::ShowSpeed() { speedCraneText->text = shared::SpeedText(rigCrane->velocity()); }

}  // namespace crane
