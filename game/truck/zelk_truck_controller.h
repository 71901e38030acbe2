#pragma once
// The truck: reads "Vertical"/"Horizontal" and its keys, drives the four rear
// wheels, steers the front pair, brakes, switches its lamps, blinks its turn
// signals, lifts its wheels, pitches its engine sound, shows its speed and finds
// trailers with a short ray from its coupling.

#include <vector>

#include "game/shared/vehicle_rules.h"
#include "game/truck/truck_rules.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace truck {

class ZelkTrailer;

class ZelkTruckController : public eng::Component {
    ENG_COMPONENT(ZelkTruckController)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    void UpdateWheelPoses();
    void Steer();
    void Brace();
    void Light();
    void SoundEngine();
    void WheelUpTruck();

    eng::Ref<eng::Rigidbody> trucRig;
    eng::Ref<eng::Transform> centerOfMass;
    eng::Ref<eng::WheelCollider> wheelColFL, wheelColFR;
    eng::Ref<eng::WheelCollider> wheelColBL1, wheelColBL2, wheelColBR1, wheelColBR2;
    eng::Ref<eng::Transform> wheelFL, wheelFR, wheelBL1, wheelBL2, wheelBR1, wheelBR2;
    float motor = 0;       // N·m per unit of vertical input, normal mode
    float maxMotor = 0;    // top speed, m/s
    float spotrMotor = 0;  // N·m per unit of vertical input, sport mode
    float steer = 0;       // degrees at full horizontal input
    float brace = 0;       // N·m per unit of backward input
    float maxBrace = 0;    // N·m, brake key
    float m_Vertical = 0;
    float m_Horizontal = 0;
    eng::Key wheelUpKey = eng::Key::None;
    eng::Key wheelDownKey = eng::Key::None;
    float speedWheelUp = 0;  // wheel-centre units per second
    float maxminWheelUp = 0;
    float minWheelUp = 0;
    float maxWheelUp = 0;
    eng::Ref<eng::AudioSource> wheelUpSound;
    eng::AssetRef<eng::AudioClip> clip1, clip2;
    eng::Key sportMotor = eng::Key::None;
    eng::Key braceKeye = eng::Key::None;
    eng::Key headlightsKey = eng::Key::None;
    eng::Key trunSignalKey = eng::Key::None;
    float T = 0;  // N·m, holding brake
    float M = 0;  // N·m, coasting brake
    eng::Ref<eng::Light> reversBL, reversBR;
    eng::Ref<eng::Light> braceBL, braceBR;
    std::vector<eng::Ref<eng::Light>> headlights;
    std::vector<eng::Ref<eng::Light>> trunSignal;
    eng::AssetRef<eng::Material> matLight;
    eng::Ref<eng::AudioSource> headlightsSound, trunSignalSound;
    eng::Ref<eng::AudioSource> motorSound;
    eng::Ref<eng::Image> turnSignalIm, lightIm;
    eng::Ref<eng::Image> brakeIm;
    eng::Ref<eng::Image> connectedImGreen;
    eng::Ref<eng::Text> speedTruck;
    eng::Ref<eng::Transform> rayTruck;
    std::vector<eng::Ref<ZelkTrailer>> trailerScript;

private:
    void ReadInput();
    void UpdateWheel(eng::WheelCollider& col, eng::Transform& visible);
    void Motor();
    void SportKey();
    void ApplyBrakeTorques();
    void HeadlightToggle();
    void TurnSignalToggle();
    void SetTurnSignals(bool on);
    eng::Sequence TrunSignalIE();
    void WheelLiftKeys();
    void ShowSpeed();
    void DetectTrailer();
    void ShowCouplingChance();
    eng::Material& Glass() const;
    std::vector<eng::WheelCollider*> AllWheels() const;
    std::vector<eng::WheelCollider*> RearWheels() const;

    bool spotrMotor_Bool = true;
    bool revers_Bool = false;
    int checkRevers_int = 0;
    bool wheelUpTruck_Bool = true;
    bool trunSignal_Bool = true;
    bool headlightsKey_Bool = true;
    bool bracKeye_Bool = true;
    truck::BrakeTorques brakeTorques_;
    shared::EngineSpeeds engine_;  // maxEngineRPM 6000, minEngineRPM 1000, gearShiftRate 12, currentGear 0
    float engineRPM = 0;
};

}  // namespace truck
