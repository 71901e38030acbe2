#pragma once
// The crane's hook. Stowed, it rests on the truck without physics; released, it is a
// body hanging from the boom head on a configurable joint whose linear limit is the
// rope length. The winch pays rope out and in (keys, buttons, joystick "vincyan"), a
// ground marker shows where the hook points, a hookable load close below it lights
// the connect lamp and button, and an attached load turns on its hinge motor.

#include <string>

#include "game/shared/machine_switcher.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace crane {

class ZelkCompactCrane;

class ZelkCompactHook : public eng::Component {
    ENG_COMPONENT(ZelkCompactHook)
public:
    eng::Ref<eng::Rigidbody> rigArrow;
    eng::Key onHook = eng::Key::None;
    bool onHook_Bool = true;
    bool blockRay_Bool = false;
    eng::Key upHookKey = eng::Key::None, downHookKey = eng::Key::None;
    eng::Key abHookKey = eng::Key::None;
    float speedHook = 0;
    eng::Ref<eng::Transform> startPointHook;
    eng::Ref<eng::Transform> pointLineHook;
    eng::Key rotLeft = eng::Key::None, rotRight = eng::Key::None;
    eng::Key abKey = eng::Key::None;
    float speedRot = 0;
    eng::Ref<eng::Transform> rotCable2;
    float speedRotCable = 0;
    eng::Ref<eng::Transform> decalPoint;
    eng::Ref<eng::Image> connectedIm;
    eng::Ref<shared::MachineSwitcher> g1;
    /// Last hookable hit (empty on a miss); the cargo reads its distance.
    eng::RaycastHit hitSupportPlatform;
    std::string nameSupportPaltform;
    bool nameSupportPaltform_Bool = true;
    bool ipuzat = false, ipkisalt = false;
    eng::Ref<eng::GameObject> butonbahla;
    eng::Ref<eng::GameObject> butonkess;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnCollisionStart(const eng::Collision&) override { hookOnCollision = false; }
    void OnCollisionEnd(const eng::Collision&) override { hookOnCollision = true; }

    /// Stows or releases the hook; only while the crane is powered, stowing only with the boom home.
    void OnHook();
    /// The on-screen stow / release button.
    void sistemac() { OnHook(); }
    /// One frame of the keyboard winch (powered, crane mode).
    void UpDownHook();
    /// One frame of touch winch: pay out (not while touching), reel in (while rope is left).
    void kod_uzat();
    void kod_kisalt();
    void butonipuzat() { ipuzat = true; }
    void butonipuzatdur() { ipuzat = false; }
    void butonipksalt() { ipkisalt = true; }
    void butonipksaltdur() { ipkisalt = false; }
    /// Marks the hook stowed / released without touching its physics.
    void bagla() { onHook_Bool = true; }
    void coz() { onHook_Bool = false; }
    /// On-screen load turning, held like the turning keys (left turns at +30 deg/s).
    void butonyuksol() { touchTurn = 1; }
    void butonyuksoldur() { EndTouchTurn(); }
    void butonyuksag() { touchTurn = -1; }
    void butonyuksagdur() { EndTouchTurn(); }

    /// True while the switcher's crane canvas is enabled.
    bool CraneMode() const;
    /// Rope length, units (the joint's linear limit; may end slightly below 0).
    float RopeLength() const { return limitHookG; }
    /// Height of the rope point above what the ground-marker ray last hit, metres; < 0 when none.
    float GroundDistance() const { return groundDistance; }

private:
    void Release();
    void Stow();
    bool BoomHome() const;
    void PayOut();
    void ReelIn();
    void WinchTurned();
    void EaseAnchor();
    void GroundMarker();
    void DetectHookable();
    void TouchWinch();
    void ReadJoystick();
    void TurningKeys();
    void EndTouchTurn();
    void UpdateJoint();
    void DriveLoadMotor();
    eng::HingeJoint* LoadHinge() const;
    ZelkCompactCrane& Crane() const;
    ZelkCompactCrane& DrumCrane() const;
    float Dt() const { return time().deltaTime; }

    float limitHookG = 0;
    bool hookOnCollision = true;
    float anchorHook = 2.39f;
    float motorRot = 0;
    float targetVelosityPlatform = 30;
    bool rotPlatformBool = false;
    int touchTurn = 0;            // on-screen turning: +1 left, -1 right, 0 none
    bool joystickWinch = false;   // "vincyan" was out of its dead zone last frame
    float groundDistance = -1;
};

}  // namespace crane
