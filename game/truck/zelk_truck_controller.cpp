/*
 * Drives the truck from input, one full pass per frame. ReadInput stores the two axes, the driving
 * steps turn them into wheel torques, steering and brakes, and the later steps derive lamps,
 * sound, lift and display from the result. The number rules live in plain functions, so this class
 * gathers readings, keeps the state between frames and applies the answers. The last step looks
 * for a trailer to enable, and trailers in turn read this class's lamps.
 */
#include "game/truck/zelk_truck_controller.h"

#include "game/shared/button_colors.h"
#include "game/shared/wheel_pose.h"
#include "game/truck/zelk_trailer.h"
#include "platform/input/input.h"

namespace truck {

using eng::Key;

void ZelkTruckController::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, trucRig);
    ENG_FIELD(f, centerOfMass);
    ENG_FIELD(f, wheelColFL);
    ENG_FIELD(f, wheelColFR);
    ENG_FIELD(f, wheelColBL1);
    ENG_FIELD(f, wheelColBL2);
    ENG_FIELD(f, wheelColBR1);
    ENG_FIELD(f, wheelColBR2);
    ENG_FIELD(f, wheelFL);
    ENG_FIELD(f, wheelFR);
    ENG_FIELD(f, wheelBL1);
    ENG_FIELD(f, wheelBL2);
    ENG_FIELD(f, wheelBR1);
    ENG_FIELD(f, wheelBR2);
    ENG_FIELD(f, motor, "N·m");
    ENG_FIELD(f, maxMotor, "m/s");
    ENG_FIELD(f, spotrMotor, "N·m");
    ENG_FIELD(f, steer, "deg");
    ENG_FIELD(f, brace, "N·m");
    ENG_FIELD(f, maxBrace, "N·m");
    ENG_FIELD(f, m_Vertical);
    ENG_FIELD(f, m_Horizontal);
    ENG_FIELD(f, spotrMotor_Bool);
    ENG_FIELD(f, revers_Bool);
    ENG_FIELD(f, checkRevers_int);
    ENG_FIELD(f, wheelUpKey);
    ENG_FIELD(f, wheelDownKey);
    ENG_FIELD(f, wheelUpTruck_Bool);
    ENG_FIELD(f, speedWheelUp, "1/s");
    ENG_FIELD(f, maxminWheelUp);
    ENG_FIELD(f, minWheelUp);
    ENG_FIELD(f, maxWheelUp);
    ENG_FIELD(f, wheelUpSound);
    ENG_FIELD(f, clip1);
    ENG_FIELD(f, clip2);
    ENG_FIELD(f, sportMotor);
    ENG_FIELD(f, braceKeye);
    ENG_FIELD(f, headlightsKey);
    ENG_FIELD(f, trunSignalKey);
    ENG_FIELD(f, trunSignal_Bool);
    ENG_FIELD(f, headlightsKey_Bool);
    ENG_FIELD(f, bracKeye_Bool);
    ENG_FIELD(f, T, "N·m");
    ENG_FIELD(f, M, "N·m");
    ENG_FIELD(f, reversBL);
    ENG_FIELD(f, reversBR);
    ENG_FIELD(f, braceBL);
    ENG_FIELD(f, braceBR);
    ENG_FIELD(f, headlights);
    ENG_FIELD(f, trunSignal);
    ENG_FIELD(f, matLight);
    ENG_FIELD(f, headlightsSound);
    ENG_FIELD(f, trunSignalSound);
    ENG_FIELD(f, motorSound);
    // The engine values sit inside engine_, so they are bound under explicit names instead of
    // through the macro.
    f.Field("maxEngineRPM", engine_.maxEngineRPM, "rpm");
    f.Field("minEngineRPM", engine_.minEngineRPM, "rpm");
    ENG_FIELD(f, engineRPM, "rpm");
    f.Field("currentGear", engine_.currentGear);
    f.Field("gearShiftRate", engine_.gearShiftRate);
    ENG_FIELD(f, turnSignalIm);
    ENG_FIELD(f, lightIm);
    ENG_FIELD(f, brakeIm);
    ENG_FIELD(f, connectedImGreen);
    ENG_FIELD(f, speedTruck);
    ENG_FIELD(f, rayTruck);
    ENG_FIELD(f, trailerScript);
}

void ZelkTruckController::OnStart() {
    trucRig->SetCenterOfMass(centerOfMass->localPosition());
    // Starts with the headlight glass dark, whatever state the material came with.
    Glass().DisableKeyword("_EMISSION");
}

eng::Material& ZelkTruckController::Glass() const {
    if (!matLight) throw eng::MissingReference("matLight", eng::Material::kAssetType);
    return *matLight.get();
}

// The order matters. ReadInput comes first because Motor, Steer, Brace and Light use its axes.
// Brace comes before Light, so the lamp rule has the last word on the brake lamps, and Brace sees
// them as the previous frame left them.
void ZelkTruckController::OnFrame() {
    ReadInput();
    UpdateWheelPoses();
    Motor();
    Steer();
    Brace();
    Light();
    SoundEngine();
    WheelLiftKeys();
    ShowSpeed();
    DetectTrailer();
}

void ZelkTruckController::ReadInput() {
    auto& input = Get<eng::Input>();
    m_Vertical = input.GetAxis("Vertical");
    m_Horizontal = input.GetAxis("Horizontal");
}

void ZelkTruckController::UpdateWheelPoses() {
    // Each collider must be paired with the visible wheel of the same place, as nothing checks the
    // match.
    UpdateWheel(*wheelColFL, *wheelFL);
    UpdateWheel(*wheelColFR, *wheelFR);
    UpdateWheel(*wheelColBL1, *wheelBL1);
    UpdateWheel(*wheelColBL2, *wheelBL2);
    UpdateWheel(*wheelColBR1, *wheelBR1);
    UpdateWheel(*wheelColBR2, *wheelBR2);
}

void ZelkTruckController::UpdateWheel(eng::WheelCollider& col, eng::Transform& visible) {
    shared::PutOnWheel(col, visible);
}

void ZelkTruckController::Motor() {
    // spotrMotor_Bool is true while the sport key is up, so true selects the normal torque and
    // false the sport one.
    float factor = spotrMotor_Bool ? motor : spotrMotor;
    // Only the four rear wheels are driven, each with the full value: a torque of 400 at input 0.5
    // puts 200 on each.
    for (eng::WheelCollider* w : RearWheels()) w->motorTorque = factor * m_Vertical;
    // The cap rewrites the body's velocity directly, so it also holds against speed gained
    // downhill or in a fall.
    trucRig->SetVelocity(shared::CapSpeed(trucRig->velocity(), maxMotor));
    // Read after the torque is set, so a press or release changes the pull from the next frame on.
    SportKey();
}

void ZelkTruckController::SportKey() {
    auto& input = Get<eng::Input>();
    if (input.GetKeyDown(sportMotor))
        spotrMotor_Bool = false;
    else if (input.GetKeyUp(sportMotor))
        spotrMotor_Bool = true;
}

void ZelkTruckController::Steer() {
    wheelColFL->steerAngle = steer * m_Horizontal;
    wheelColFR->steerAngle = steer * m_Horizontal;
}

// Copies the kept state into a BrakeState, lets BrakeStep work on it and stores the result back.
// With brace 900, input -1 and reversing not yet allowed, the front wheels get 900 and the rear
// ones 900 / 1.8 = 500. The reverse permission found in this frame takes effect in the next.
void ZelkTruckController::Brace() {
    auto& input = Get<eng::Input>();
    truck::BrakeState state{brakeTorques_, revers_Bool, bracKeye_Bool};
    truck::BrakeReading in;
    in.v = m_Vertical;
    in.rpmFL = wheelColFL->rpm();
    in.rpmBR2 = wheelColBR2->rpm();
    // Read before the lamps are switched below. While they are lit the step skips the holding and
    // coasting brake, so without pedal input a held brake key keeps its full torque on the rear
    // wheels.
    in.brakeLampLit = braceBL->enabled();
    in.keyDown = input.GetKeyDown(braceKeye);
    in.keyUp = input.GetKeyUp(braceKeye);
    truck::LampSwitch lamps = truck::BrakeStep(state, in, {brace, maxBrace, T, M});
    brakeTorques_ = state.torques;
    revers_Bool = state.revers_Bool;
    bracKeye_Bool = state.bracKeye_Bool;
    // Applied before the early return, because the torques can change in frames where the brake
    // key does nothing.
    ApplyBrakeTorques();
    if (lamps == truck::LampSwitch::Keep) return;
    bool on = lamps == truck::LampSwitch::On;
    braceBL->SetEnabled(on);
    braceBR->SetEnabled(on);
    brakeIm->color = on ? shared::kBrakeHeld : shared::kOff;
}

void ZelkTruckController::ApplyBrakeTorques() {
    wheelColFL->brakeTorque = brakeTorques_.front;
    wheelColFR->brakeTorque = brakeTorques_.front;
    for (eng::WheelCollider* w : RearWheels()) w->brakeTorque = brakeTorques_.rear;
}

void ZelkTruckController::SoundEngine() {
    engineRPM = shared::EngineRpm(wheelColFL->rpm(), wheelColBR1->rpm(), engine_);
    float target = shared::TargetPitch(engineRPM, engine_);
    // The sound's own pitch is the memory between frames. At 0.02 s a frame it closes a tenth of
    // the gap to the target; from 0.2 s on it jumps straight there.
    motorSound->pitch = shared::NextPitch(motorSound->pitch, target, time().deltaTime);
}

// The whole velocity counts, vertical part included: 10 m/s shows as 36.
void ZelkTruckController::ShowSpeed() { speedTruck->text = shared::SpeedText(trucRig->velocity()); }

// WheelUpTruck takes its tracked height from the last entry, so the order here decides which wheel
// that is.
std::vector<eng::WheelCollider*> ZelkTruckController::AllWheels() const {
    return {wheelColFL.Get(), wheelColFR.Get(), wheelColBL1.Get(), wheelColBL2.Get(), wheelColBR1.Get(),
            wheelColBR2.Get()};
}

// The wheels that both carry the motor torque and take the rear brake torque.
std::vector<eng::WheelCollider*> ZelkTruckController::RearWheels() const {
    return {wheelColBL1.Get(), wheelColBL2.Get(), wheelColBR1.Get(), wheelColBR2.Get()};
}

}  // namespace truck
