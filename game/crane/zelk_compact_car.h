#pragma once
// The crane truck's carrier: six wheels driven and braked, the first two axles
// steered, the third counter-steered; the truck's drive model with its own
// constants; the engine pitch, which the crane raises while it works.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace crane {

class ZelkCompactCar : public eng::Component {
    ENG_COMPONENT(ZelkCompactCar)
public:
    eng::Ref<eng::Rigidbody> rigCrane;
    eng::Ref<eng::Transform> centerOfMassObj;
    eng::AssetRef<eng::Material> matLight;
    bool powerCarBool = true;
    eng::Ref<eng::WheelCollider> wColL1, wColL2, wColL3, wColR1, wColR2, wColR3;
    eng::Ref<eng::Transform> wTransL1, wTransL2, wTransL3, wTransR1, wTransR2, wTransR3;
    eng::Key sportKey = eng::Key::None;
    float motor = 0, maxMotor = 0, spotrMotor = 0;
    float steerFor = 0;
    float steerBack = 0;
    eng::Key braceKeye = eng::Key::None;
    float brace = 0, maxBrace = 0;
    float T = 0, M = 0;
    eng::Ref<eng::Image> brakeIm;
    eng::Ref<eng::Text> speedCraneText;
    eng::Ref<eng::Light> brakeLightL, brakeLightR;
    eng::Ref<eng::AudioSource> motorSound;
    float pitchSoundCrane = 0.9f;

    // Declared for scene files; the carrier has no lamp or signal behaviour.
    eng::Key trunSignalKey = eng::Key::None, headlightsKey = eng::Key::None;
    bool headlightsKey_Bool = true, trunSignalKey_Bool = true;
    int checkRevers_int = 0;
    eng::Ref<eng::Image> trunSignalIm, lightIm;
    eng::Ref<eng::Light> reversLightL, reversLightR, headlightsFL, headlightsFR;
    std::vector<eng::Ref<eng::Light>> trunSignal;
    eng::Ref<eng::AudioSource> headlightsSound, trunSignalSound;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    /// Steer angles: first two axles `steerFor` x input, third the opposite of `steerBack` x input.
    void Steer();
    /// Pedal, holding, coasting and key brakes on all six wheels; the reverse permission.
    void Brace();
    /// Engine pitch from the first left wheel's rpm, based on `pitchSoundCrane`.
    void SoundEngine();
    /// Puts each visible wheel on its physics wheel's world pose.
    void UpdateWheelPoses();

private:
    void Motor();
    void UpdateWheel(eng::WheelCollider& col, eng::Transform& wheel);
    void SetBrakes(float front, float back);
    void ShowSpeed();

    float m_Vertical = 0;
    bool spotrMotor_Bool = true;
    bool revers_Bool = false;
    float m_Horizontal = 0;
    bool bracKey_Bool = true;
    float maxEngineRPM = 6000, minEngineRPM = 1000;
    float engineRPM = 0;
    int currentGear = 0;
    float gearShiftRate = 12;
};

}  // namespace crane
