#pragma once
// A trailer: couples itself to the truck's body with a configurable joint when the
// coupling key is pressed in truck mode, uncouples on the next press, moves its
// support leg and detail objects, copies the truck's lamps and turns kinematic
// while another machine is active.

#include "game/shared/machine_switcher.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace truck {

class ZelkTruckController;

class ZelkTrailer : public eng::Component {
    ENG_COMPONENT(ZelkTrailer)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    void Motor();
    void DET();
    void UpdateWheelPoses();

    eng::Ref<shared::MachineSwitcher> mScript;
    eng::Ref<eng::WheelCollider> wColL1, wColL2, wColL3, wColR1, wColR2, wColR3;
    eng::Ref<eng::Transform> wTransformL1, wTransformL2, wTransformL3, wTransformR1, wTransformR2, wTransformR3;
    eng::Ref<eng::Rigidbody> rigTrailer;
    eng::Ref<eng::Transform> centerOfMass;
    float motorTrailer = 0;  // kept for scenes; the wheels always get the fixed rolling torque
    eng::Ref<eng::Light> reversL, reversR;
    eng::Ref<eng::Light> braceL, braceR;
    eng::Ref<eng::Light> trunSignalL, trunSignalR;
    eng::Ref<eng::Transform> supoortTransform;
    float supoortFor = 0;    // leg's local height while uncoupled
    float supoortBack = 0;   // leg's local height while coupled
    float speedSupoort = 0;  // local units per second
    eng::Key connected = eng::Key::None;
    bool connected_Bool = true;
    eng::Ref<eng::GameObject> truck;
    eng::Ref<eng::AudioSource> soundTrailer;
    eng::Ref<eng::Transform> pointDet2Trailer, pointDet4Trailer;
    eng::Ref<eng::Transform> pointDet2Wheel, pointDet4Wheel;
    eng::Ref<eng::GameObject> det2, det4;
    eng::Ref<eng::Image> connectedImWhite;

    /// The joint to the truck while coupled; nullptr otherwise.
    eng::ConfigurableJoint* Joint() const;

private:
    void Couple();
    void Uncouple();
    eng::Sequence DisconectedTruck();
    bool TruckMode() const;
    ZelkTruckController& TruckController() const;
    void FollowTruckLamps();
    void MoveSupportLeg();
    void KinematicWhileAway();
    void UpdateWheel(eng::WheelCollider& col, eng::Transform& visible);

    eng::Vec3 m_For{0};
    eng::Vec3 m_Back{0};
    bool supoort_Bool = false;
};

}  // namespace truck
