// ZelkCompactHook: the keyboard and touch winch, anchor easing, the ground marker
// and hookable rays, the "vincyan" joystick and the load-turning keys.
#include <cmath>

#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "platform/input/input.h"
#include "platform/render/line_renderer.h"

namespace crane {

using eng::Vec3;
namespace Dir = eng::Dir;

namespace {
constexpr float kAnchorLowest = 1.33f;     // the anchor eases down to just below this
constexpr float kAnchorEaseRate = 0.6f;    // units per second
constexpr float kGroundRayLength = 1000.0f;
constexpr float kHookableRayLength = 3.6f;
constexpr float kMarkerLift = 0.01f;       // marker sits this far off the surface
constexpr int kAttachedLoadLayer = 8;
constexpr int kHookableLayer = 12;
constexpr float kWinchDeadZone = 0.3f;
}  // namespace

// --- Winch ---

void ZelkCompactHook::UpDownHook() {
    if (!Crane().onCraneCom_Bool || !CraneMode()) return;
    const auto& in = Get<eng::Input>();
    const bool modifier = in.GetKey(abHookKey);
    if (modifier && in.GetKey(downHookKey) && hookOnCollision) {
        PayOut();
    } else if (modifier && in.GetKey(upHookKey) && limitHookG > 0) {
        ReelIn();
    } else {
        DrumCrane().rotCable2_Bool = false;
        return;
    }
    WinchTurned();
}

void ZelkCompactHook::kod_uzat() {
    if (!hookOnCollision) return;
    PayOut();
    WinchTurned();
}

void ZelkCompactHook::kod_kisalt() {
    if (limitHookG <= 0) return;
    ReelIn();
    WinchTurned();
}

// There is no upper limit: paying out stops only while the hook touches something.
void ZelkCompactHook::PayOut() {
    limitHookG += speedHook * Dt();
    rotCable2->Rotate(Dir::Right, speedRotCable * Dt(), eng::Space::Self);
}

// May end slightly below 0, which stops further reeling in.
void ZelkCompactHook::ReelIn() {
    limitHookG -= speedHook * Dt();
    rotCable2->Rotate(-Dir::Right, speedRotCable * Dt(), eng::Space::Self);
}

void ZelkCompactHook::WinchTurned() {
    ZelkCompactCrane& crane = DrumCrane();
    crane.rotCable2_Bool = true;
    crane.SoundPitchCrane();
}

void ZelkCompactHook::EaseAnchor() {
    if (anchorHook > kAnchorLowest && Crane().arrowUp_Float != 0) anchorHook -= kAnchorEaseRate * Dt();
}

// --- Rays from the rope point straight down ---

void ZelkCompactHook::GroundMarker() {
    eng::RaycastHit hit;
    const int everyLayerButLoads = ~(1 << kAttachedLoadLayer);
    if (!Get<eng::PhysicsWorld>().Raycast(pointLineHook->position(), -Dir::Up, hit, kGroundRayLength,
                                           everyLayerButLoads)) {
        groundDistance = -1;
        return;
    }
    decalPoint->SetPosition(hit.point + kMarkerLift * hit.normal);
    decalPoint->SetRotation(eng::LookRotation(-hit.normal, Dir::Up));
    groundDistance = hit.distance;
}

void ZelkCompactHook::DetectHookable() {
    const bool hit = Get<eng::PhysicsWorld>().Raycast(pointLineHook->position(), -Dir::Up, hitSupportPlatform,
                                                      kHookableRayLength, 1 << kHookableLayer);
    if (hit) {
        if (nameSupportPaltform_Bool) nameSupportPaltform = hitSupportPlatform.gameObject()->name;
        if (!pointLineHook->gameObject().GetComponent<eng::LineRenderer>()) {
            connectedIm->SetEnabled(true);
            butonbahla->SetActive(true);
        }
        return;
    }
    if (nameSupportPaltform_Bool) nameSupportPaltform.clear();
    connectedIm->SetEnabled(false);
    butonbahla->SetActive(false);
}

// --- Touch ---

void ZelkCompactHook::TouchWinch() {
    if (ipuzat) kod_uzat();
    if (ipkisalt) kod_kisalt();
}

// The stick writes the flags while it is out of its dead zone and once more as it comes
// back; a held button keeps its flag while the stick rests.
void ZelkCompactHook::ReadJoystick() {
    const float h = Get<eng::Input>().Joystick("vincyan").x;
    const bool active = std::abs(h) > kWinchDeadZone;
    if (active || joystickWinch) {
        ipuzat = h > kWinchDeadZone;
        ipkisalt = h < -kWinchDeadZone;
    }
    joystickWinch = active;
}

// --- Turning an attached load ---

void ZelkCompactHook::TurningKeys() {
    const auto& in = Get<eng::Input>();
    const bool named = !nameSupportPaltform.empty();
    const bool modifier = in.GetKey(abKey);
    const bool left = (modifier && in.GetKey(rotLeft)) || touchTurn > 0;
    const bool right = (modifier && in.GetKey(rotRight)) || touchTurn < 0;
    if (left && named) {
        motorRot = targetVelosityPlatform;
        rotPlatformBool = true;
    } else if (right && named) {
        motorRot = -targetVelosityPlatform;
        rotPlatformBool = true;
    } else if (in.GetKeyUp(rotLeft) || in.GetKeyUp(rotRight) || (in.GetKeyUp(abKey) && named)) {
        rotPlatformBool = false;
    }
}

void ZelkCompactHook::EndTouchTurn() {
    touchTurn = 0;
    rotPlatformBool = false;
}

}  // namespace crane
