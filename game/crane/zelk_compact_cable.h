#pragma once
// The crane's steel cables drawn as straight lines every frame: two runs along the
// boom (A and B) and four falls from the boom head down to the hook block. After all
// frame steps the boom-head sheave block turns to face the hook.

#include "platform/core/core.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"

namespace crane {

class ZelkCompactCable : public eng::Component {
    ENG_COMPONENT(ZelkCompactCable)
public:
    eng::Ref<eng::Transform> lineA1, lineA2;
    eng::Ref<eng::Transform> lineB1, lineB2;
    eng::AssetRef<eng::Material> lineMat;
    eng::Ref<eng::Transform> lineArrow1, lineArrow2, lineArrow3, lineArrow4;
    eng::Ref<eng::Transform> lineHook1, lineHook2, lineHook3, lineHook4;
    eng::Ref<eng::Transform> lookAtLineArrow;
    eng::Ref<eng::Transform> lookAtLineHook;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override { AddLineRen_A(); }
    void OnFrame() override;
    void OnAfterFrame() override;

    /// Gives each of the six drawing ends its line renderer (one each, however often called).
    void AddLineRen_A();
    /// Draws run A, run B and the four falls once.
    void LineRen_A();
    void LineRen_B();
    void LineRenHook();

private:
    void Draw(eng::Transform& from, eng::Transform& to, float width);
};

}  // namespace crane
