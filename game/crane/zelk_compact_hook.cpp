// ZelkCompactHook: fields, the frame and physics steps, release and stow.
// The winch, the two downward rays and the turning keys are in hook_winch.cpp.
#include "game/crane/zelk_compact_hook.h"

#include <algorithm>

#include "game/shared/machine_switcher.h"
#include "game/crane/zelk_compact_crane.h"
#include "platform/input/input.h"

namespace crane {

using eng::Vec3;
namespace motion = eng::configurable_joint_motion;

namespace {
constexpr float kHookMass = 20.0f;
constexpr float kHookDrag = 1.1f;
constexpr Vec3 kHookPull{0.0f, -0.01f, 0.0f};     // constant force on the released hook, N
constexpr float kAnchorReleased = 2.39f;          // joint anchor height on the hook at release
constexpr Vec3 kBoomHeadAnchor{0.0f, -0.5f, 0.06f};  // rope end on the boom head's body
}  // namespace

void ZelkCompactHook::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, rigArrow), ENG_FIELD(f, onHook), ENG_FIELD(f, onHook_Bool), ENG_FIELD(f, blockRay_Bool);
    ENG_FIELD(f, upHookKey), ENG_FIELD(f, downHookKey), ENG_FIELD(f, abHookKey);
    ENG_FIELD(f, limitHookG, "units"), ENG_FIELD(f, speedHook, "units/s"), ENG_FIELD(f, hookOnCollision);
    ENG_FIELD(f, anchorHook, "units"), ENG_FIELD(f, startPointHook), ENG_FIELD(f, pointLineHook);
    ENG_FIELD(f, rotLeft), ENG_FIELD(f, rotRight), ENG_FIELD(f, abKey);
    ENG_FIELD(f, motorRot, "deg/s"), ENG_FIELD(f, speedRot, "N m");
    ENG_FIELD(f, targetVelosityPlatform, "deg/s"), ENG_FIELD(f, rotPlatformBool);
    ENG_FIELD(f, rotCable2), ENG_FIELD(f, speedRotCable, "deg/s"), ENG_FIELD(f, decalPoint);
    ENG_FIELD(f, connectedIm), ENG_FIELD(f, g1);
    ENG_FIELD(f, nameSupportPaltform), ENG_FIELD(f, nameSupportPaltform_Bool);
    ENG_FIELD(f, ipuzat), ENG_FIELD(f, ipkisalt), ENG_FIELD(f, butonbahla), ENG_FIELD(f, butonkess);

    ENG_OP(f, OnHook), ENG_OP(f, sistemac), ENG_OP(f, UpDownHook), ENG_OP(f, kod_uzat), ENG_OP(f, kod_kisalt);
    ENG_OP(f, butonipuzat), ENG_OP(f, butonipuzatdur), ENG_OP(f, butonipksalt), ENG_OP(f, butonipksaltdur);
    ENG_OP(f, bagla), ENG_OP(f, coz);
    ENG_OP(f, butonyuksol), ENG_OP(f, butonyuksoldur), ENG_OP(f, butonyuksag), ENG_OP(f, butonyuksagdur);
}

void ZelkCompactHook::OnFrame() {
    if (Get<eng::Input>().GetKeyDown(onHook) && Crane().onCraneCom_Bool) OnHook();
    if (onHook_Bool) return;
    UpDownHook();
    EaseAnchor();
    if (blockRay_Bool) {
        GroundMarker();
        DetectHookable();
        TouchWinch();
        ReadJoystick();
    }
    TurningKeys();
}

void ZelkCompactHook::OnPhysicsStep() {
    if (!onHook_Bool) UpdateJoint();
    DriveLoadMotor();
}

ZelkCompactCrane& ZelkCompactHook::Crane() const {
    auto* crane = gameObject().GetComponentInParent<ZelkCompactCrane>();
    if (!crane) throw eng::MissingReference("crane", ZelkCompactCrane::kTypeName);
    return *crane;
}

ZelkCompactCrane& ZelkCompactHook::DrumCrane() const {
    auto* crane = rotCable2->gameObject().GetComponentInParent<ZelkCompactCrane>();
    if (!crane) throw eng::MissingReference("rotCable2", ZelkCompactCrane::kTypeName);
    return *crane;
}

bool ZelkCompactHook::CraneMode() const { return g1->canvasCompact->enabled(); }

// --- Release and stow ---

void ZelkCompactHook::OnHook() {
    if (!Crane().onCraneCom_Bool) return;
    if (onHook_Bool)
        Release();
    else if (BoomHome())
        Stow();
}

bool ZelkCompactHook::BoomHome() const {
    const ZelkCompactCrane& crane = Crane();
    return crane.displayRot->text == "CENTER" && crane.displayArrow == 0 && crane.disArrowInt == 0;
}

// A hook that `coz` marked released without physics, or `bagla` marked stowed while it
// still hangs, keeps one body, one force and one joint: missing parts are added, none twice.
void ZelkCompactHook::Release() {
    eng::GameObject& hook = gameObject();
    auto* body = hook.GetComponent<eng::Rigidbody>();
    if (!body) body = &hook.AddComponent<eng::Rigidbody>();
    body->mass = kHookMass;
    body->drag = kHookDrag;
    auto* pull = hook.GetComponent<eng::ConstantForce>();
    if (!pull) pull = &hook.AddComponent<eng::ConstantForce>();
    pull->force = kHookPull;
    auto* joint = hook.GetComponent<eng::ConfigurableJoint>();
    if (!joint) joint = &hook.AddComponent<eng::ConfigurableJoint>();
    joint->xMotion = motion::Locked;
    joint->yMotion = motion::Limited;
    joint->zMotion = motion::Locked;
    joint->angularXMotion = motion::Free;
    joint->angularYMotion = motion::Locked;
    joint->angularZMotion = motion::Free;
    joint->connectedBody = rigArrow;
    joint->autoConfigureConnectedAnchor = false;
    joint->anchor = {0.0f, kAnchorReleased, 0.0f};
    joint->connectedAnchor = kBoomHeadAnchor;
    joint->linearLimit = eng::SoftJointLimit{std::max(0.0f, limitHookG)};
    anchorHook = kAnchorReleased;
    decalPoint->gameObject().SetActive(true);
    onHook_Bool = false;
}

void ZelkCompactHook::Stow() {
    eng::GameObject& hook = gameObject();
    if (auto* pull = hook.GetComponent<eng::ConstantForce>()) pull->Destroy();
    if (auto* joint = hook.GetComponent<eng::ConfigurableJoint>()) joint->Destroy();
    if (auto* body = hook.GetComponent<eng::Rigidbody>()) body->Destroy();
    transform().SetPosition(startPointHook->position());
    transform().SetLocalRotation(startPointHook->localRotation());
    decalPoint->gameObject().SetActive(false);
    groundDistance = -1;
    onHook_Bool = true;
}

// --- Physics step ---

// A negative rope length (reeled in past 0 in one step) holds the hook at the head.
void ZelkCompactHook::UpdateJoint() {
    auto* joint = gameObject().GetComponent<eng::ConfigurableJoint>();
    if (!joint) return;
    joint->linearLimit = eng::SoftJointLimit{std::max(0.0f, limitHookG)};
    joint->anchor = {0.0f, anchorHook, 0.0f};
}

void ZelkCompactHook::DriveLoadMotor() {
    if (nameSupportPaltform_Bool) return;  // no load attached
    if (rotPlatformBool && !CraneMode()) return;
    eng::HingeJoint* hinge = LoadHinge();
    if (!hinge) return;
    if (rotPlatformBool) {
        hinge->motor = eng::JointMotor{motorRot, speedRot, false};
        hinge->useMotor = true;
    } else {
        hinge->useMotor = false;
    }
}

// The attached load is found by its name, as the cargo left it on the hook.
eng::HingeJoint* ZelkCompactHook::LoadHinge() const {
    eng::GameObject* load = runtime().FindByName(nameSupportPaltform);
    return load ? load->GetComponent<eng::HingeJoint>() : nullptr;
}

}  // namespace crane
