#pragma once
// The backhoe loader's wheeled drive: steering front wheels, driven and braked back
// wheels, a brake that holds the machine when the throttle is released, the hand brake
// on left Shift, visible wheels placed on their contact points, and the engine sound
// whose pitch rises with throttle. Fed by the axes "Vertical" and "Horizontal".

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace backhoe {
/// One wheel: its visible transform, its physics wheel and where the visible wheel started.
struct WheelData {
    eng::Ref<eng::Transform> wheelTransform;
    eng::Ref<eng::WheelCollider> col;
    eng::Vec3 wheelStartPos{0};
    eng::Quat wheelStartRot = eng::QuatIdentity();
    float rotation = 0;  // spin angle, degrees, 0..360
    void Bind(eng::FieldVisitor& f);
};

class CarControllerEX : public eng::Component {
    ENG_COMPONENT(CarControllerEX)
public:
    eng::Ref<eng::Rigidbody> rg;
    std::vector<eng::Ref<eng::WheelCollider>> WColForward, WColBack;
    std::vector<eng::Ref<eng::Transform>> wheelsF, wheelsB;
    float wheelOffset = 0.1f;
    float wheelRadius = 0.5f;
    float maxSteer = 30;                 // degrees
    float maxAccel = 1000;               // N·m at full throttle
    float maxBrake = 5000;               // N·m, the hand brake
    float braking_on_the_go = 1500;      // N·m with the throttle released
    eng::Ref<eng::Transform> COM;
    std::vector<WheelData> wheels;       // built at start
    float startPitch = 1, minPitch = 1, maxPitch = 2;
    eng::Ref<eng::AudioSource> audioSourceCar;
    float starSCar = 0;                  // the last throttle input
    eng::Key handBrakeKey = eng::Key::LeftShift;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    bool HandBrakeHeld() const { return handBrake_; }

private:
    void Steer(float h);
    void Drive(float v);
    void HandBrake(float v);
    void PlaceWheels();
    void PlaceWheel(WheelData& w);

    bool handBrake_ = false;
};

}  // namespace backhoe
