#pragma once
// A load the crane can lift. Free, it is a physics body on the hookable layer 12;
// attached, it hangs from the hook's body on a vertical hinge with four rope lines
// to its lifting points (layer 8); set down on a trailer bed while touching an
// "OnCargoTrailer" or "Platform" collider, it loses its body and rides with the trailer.

#include "game/shared/machine_switcher.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"

namespace crane {

class ZelkCompactHook;

class Cargo : public eng::Component {
    ENG_COMPONENT(Cargo)
public:
    eng::Ref<ZelkCompactHook> scriptM2;
    eng::Ref<shared::MachineSwitcher> scriptM3;
    eng::Key connectedKey = eng::Key::None;
    bool connectedS_Bool = true;
    bool blockKey = true;
    bool onColTrailer_Bool = false;
    eng::Ref<eng::Transform> m_PointLineHook;
    eng::AssetRef<eng::Material> matLine;
    float m_StartWidth = 0, m_EndWidth = 0;
    eng::Ref<eng::Transform> pointLine1, pointLine2, pointLine3, pointLine4;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnCollisionStart(const eng::Collision& c) override;
    void OnCollisionEnd(const eng::Collision& c) override;

    /// Attaches to the hook, if the hook tracks this load's name and the crane is in crane mode.
    void bagla();
    /// Releases from the hook, under the same conditions, while attached.
    void cikar();
    /// Switches between free and attached.
    void ConnectedS();
    /// Draws the four rope lines once.
    void LineRen();

    /// True while a trailer bed (layer 11) is within 4 units below the free load.
    bool IsOverTrailer() const { return OnTrailer; }

private:
    bool Tracked() const;
    void Attach();
    void Free();
    void SetChildLayers(int layer);
    void TrailerLanding();
    void LandOn(const eng::RaycastHit& bed);

    eng::Ref<eng::Rigidbody> m_rigidbody;
    float m_distanceHook = 0;
    bool OnTrailer = false;
    eng::Ref<eng::LineRenderer> ropeLines;  // the renderer this load put on the rope point
};

}  // namespace crane
