// Cargo: attaching to and releasing from the hook, the rope lines, the trailer landing.
#include "game/crane/cargo.h"

#include "game/shared/machine_switcher.h"
#include "game/crane/zelk_compact_hook.h"
#include "platform/input/input.h"

namespace crane {

using eng::Vec3;
namespace Dir = eng::Dir;

namespace {
constexpr float kLiftedMass = 50.0f;   // body given to a load that has none (lifted off a trailer)
constexpr float kLiftedDrag = 2.0f;
constexpr Vec3 kReleasedPull{0.0f, -0.02f, 0.0f};  // constant force on a released load, N
constexpr int kAttachedLayer = 8;
constexpr int kHookableLayer = 12;
constexpr int kDefaultLayer = 0;
constexpr int kTrailerBedLayer = 11;
constexpr float kTrailerRayLength = 4.0f;

// Looks at the object of the collider that was touched and falls back to the collision's own
// object when there is no collider. With neither, the contact does not count as a trailer.
bool IsTrailerSurface(const eng::Collision& c) {
    const eng::GameObject* o = c.otherCollider ? &c.otherCollider->gameObject() : c.other;
    return o && (o->CompareTag("OnCargoTrailer") || o->CompareTag("Platform"));
}
}  // namespace

void Cargo::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, scriptM2), ENG_FIELD(f, scriptM3), ENG_FIELD(f, connectedKey), ENG_FIELD(f, connectedS_Bool);
    ENG_FIELD(f, m_rigidbody), ENG_FIELD(f, m_distanceHook, "units"), ENG_FIELD(f, blockKey);
    ENG_FIELD(f, OnTrailer), ENG_FIELD(f, onColTrailer_Bool), ENG_FIELD(f, m_PointLineHook);
    ENG_FIELD(f, matLine), ENG_FIELD(f, m_StartWidth, "m"), ENG_FIELD(f, m_EndWidth, "m");
    ENG_FIELD(f, pointLine1), ENG_FIELD(f, pointLine2), ENG_FIELD(f, pointLine3), ENG_FIELD(f, pointLine4);

    ENG_OP(f, bagla), ENG_OP(f, cikar), ENG_OP(f, ConnectedS), ENG_OP(f, LineRen);
}

// blockKey picks what a key press means: true attaches, false releases. The if/else matters
// because bagla clears blockKey, so two separate checks would attach and release on one press.
void Cargo::OnFrame() {
    if (Get<eng::Input>().GetKeyDown(connectedKey)) {
        if (blockKey)
            bagla();
        else
            cikar();
    }
    // Comes after the key handling, so a load attached this frame gets its ropes at once, and one
    // released this frame no longer reaches for the renderer that Free has dropped.
    if (!connectedS_Bool) LineRen();
    TrailerLanding();
}

// While attached, the hinge follows the rope point's local position at each physics step, so the
// load keeps up when that point moves under the hook.
void Cargo::OnPhysicsStep() {
    if (connectedS_Bool) return;
    if (auto* hinge = gameObject().GetComponent<eng::HingeJoint>()) hinge->connectedAnchor = m_PointLineHook->localPosition();
}

void Cargo::OnCollisionStart(const eng::Collision& c) {
    if (IsTrailerSurface(c)) onColTrailer_Bool = true;
}

void Cargo::OnCollisionEnd(const eng::Collision& c) {
    if (IsTrailerSurface(c)) onColTrailer_Bool = false;
}

// The hook clears its stored name when its ray finds nothing, so an empty name must not match, or
// an unnamed load would count as tracked.
bool Cargo::Tracked() const {
    const std::string& name = gameObject().name;
    return !name.empty() && scriptM2->nameSupportPaltform == name;
}

// --- Attach and release paths ---

// A stowed hook has no body to hang from, so a name it kept from before stowing attaches nothing.
void Cargo::bagla() {
    // blockKey and connectedS_Bool are both true on a free load and both false on one attached
    // through here; cikar tests for the opposite pair.
    if (!blockKey || !connectedS_Bool) return;
    if (!Tracked() || !scriptM3->canvasCompact->enabled()) return;
    auto* hookBody = scriptM2->gameObject().GetComponent<eng::Rigidbody>();
    if (!hookBody) return;
    // These three fields have to be filled before ConnectedS, because Attach builds the ropes and
    // the hinge from them.
    m_PointLineHook = scriptM2->pointLineHook;
    m_rigidbody = hookBody;
    m_distanceHook = scriptM2->hitSupportPlatform.distance;
    ConnectedS();
    // Freezes the name stored in the hook. The attached load leaves the hookable layer, so the
    // hook's next ray would otherwise clear the name, and cikar could no longer pass its Tracked
    // check.
    scriptM2->nameSupportPaltform_Bool = false;
    blockKey = false;
}

void Cargo::cikar() {
    if (blockKey || connectedS_Bool) return;
    if (!Tracked() || !scriptM3->canvasCompact->enabled()) return;
    ConnectedS();
    // Lets the hook's ray write and clear the tracked name again.
    scriptM2->nameSupportPaltform_Bool = true;
    blockKey = true;
}

// The flag reads opposite to its name: true means free. Conditions and blockKey are left to bagla
// and cikar; Attach and Free flip the flag themselves.
void Cargo::ConnectedS() {
    if (connectedS_Bool)
        Attach();
    else
        Free();
}

void Cargo::Attach() {
    eng::GameObject& load = gameObject();
    load.SetParent(nullptr, true);
    // This renderer also marks the hook as occupied: DetectHookable looks for one on the rope
    // point and does not show the attach cues while it is there.
    ropeLines = &m_PointLineHook->gameObject().AddComponent<eng::LineRenderer>();
    // The hinge needs a body on the load, and LandOn removes it from a load set down on a trailer.
    // A load that still has its body keeps its own mass and drag.
    if (!load.GetComponent<eng::Rigidbody>()) {
        auto& body = load.AddComponent<eng::Rigidbody>();
        body.mass = kLiftedMass;
        body.drag = kLiftedDrag;
    }
    auto& hinge = load.AddComponent<eng::HingeJoint>();
    hinge.connectedBody = m_rigidbody;
    hinge.axis = Dir::Up;
    // Puts the pivot above the load's origin by the distance the hook's ray measured: a hit 2
    // units below the rope point gives (0, 2, 0).
    hinge.anchor = {0.0f, m_distanceHook, 0.0f};
    // Turned off so that the anchor set here, and again in OnPhysicsStep, is the one the joint
    // uses.
    hinge.autoConfigureConnectedAnchor = false;
    hinge.connectedAnchor = m_PointLineHook->localPosition();
    // On layer 8 the load is skipped by the hook's ground marker ray, which then measures to the
    // ground below it, and by the ray that looks for hookable loads.
    SetChildLayers(kAttachedLayer);
    load.SetLayer(kAttachedLayer);
    if (scriptM2->connectedIm->enabled()) scriptM2->connectedIm->SetEnabled(false);
    if (auto* pull = load.GetComponent<eng::ConstantForce>()) pull->Destroy();
    connectedS_Bool = false;
}

void Cargo::Free() {
    eng::GameObject& load = gameObject();
    if (auto* hinge = load.GetComponent<eng::HingeJoint>()) hinge->Destroy();
    if (auto* lines = ropeLines.TryGet()) lines->Destroy();
    ropeLines.Reset();
    // Reuses a pull that is already there, so repeated releases do not stack forces.
    auto* pull = load.GetComponent<eng::ConstantForce>();
    if (!pull) pull = &load.AddComponent<eng::ConstantForce>();
    pull->force = kReleasedPull;
    // Only the load itself becomes hookable again, not its children: the hook stores the name of
    // the object its ray hits, and Tracked compares that with the load's own name.
    load.SetLayer(kHookableLayer);
    SetChildLayers(kDefaultLayer);
    connectedS_Bool = true;
}

void Cargo::SetChildLayers(int layer) {
    for (const auto& child : gameObject().children()) child->SetLayer(layer);
}

// --- Rope lines ---

void Cargo::LineRen() {
    eng::LineRenderer& lines = *ropeLines;
    const Vec3 hook = m_PointLineHook->position();
    lines.SetWidth(m_StartWidth, m_EndWidth);
    // One renderer draws all four ropes as a single line that returns to the hook between the
    // lifting points: hook, point 1, hook, point 2 and so on.
    lines.SetPositions({hook, pointLine1->position(), hook, pointLine2->position(), hook, pointLine3->position(),
                        hook, pointLine4->position()});
    lines.material = matLine;
}

// --- Trailer landing ---

void Cargo::TrailerLanding() {
    eng::RaycastHit bed;
    const bool overBed = Get<eng::PhysicsWorld>().Raycast(transform().position(), -Dir::Up, bed,
                                                          kTrailerRayLength, 1 << kTrailerBedLayer);
    // A hanging load never counts as over the trailer, so it cannot land before it is released.
    OnTrailer = overBed && connectedS_Bool;
    if (!OnTrailer) return;
    if (!gameObject().GetComponent<eng::LineRenderer>() && onColTrailer_Bool) LandOn(bed);
}

// The load rides with the trailer: its colliders become part of the trailer's body.
void Cargo::LandOn(const eng::RaycastHit& bed) {
    // Prefers the object that carries the trailer's body over the part the ray hit, so the load is
    // parented to what actually moves.
    eng::GameObject& trailer = bed.rigidbody ? bed.rigidbody->gameObject() : *bed.gameObject();
    eng::GameObject& load = gameObject();
    // Landing is repeated each frame while its conditions hold, so each step first checks whether
    // there is still something to do.
    if (load.parent() != &trailer) load.SetParent(&trailer, true);
    if (auto* pull = load.GetComponent<eng::ConstantForce>()) pull->Destroy();
    if (auto* body = load.GetComponent<eng::Rigidbody>()) body->Destroy();
}

}  // namespace crane
