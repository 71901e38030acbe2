/*
 * Each frame, matches the emission keyword of the renderer's material to the enabled state of the
 * light on the same object. Both components must be there, with a material set, or it throws.
 */
#include "game/truck/lamp_glass.h"

#include "platform/render/render.h"

namespace truck {

void LampGlass::OnAfterFrame() {
    auto* light = gameObject().GetComponent<eng::Light>();
    auto* glass = gameObject().GetComponent<eng::MeshRenderer>();
    if (!light) throw eng::MissingReference("Light", eng::Light::kTypeName);
    if (!glass || !glass->material()) throw eng::MissingReference("MeshRenderer", eng::MeshRenderer::kTypeName);
    eng::Material& m = *glass->material();
    bool lit = light->enabled();
    // The keyword itself is the memory of the last state, so the material is touched only on a
    // change.
    if (lit == m.IsKeywordEnabled("_EMISSION")) return;
    if (lit)
        m.EnableKeyword("_EMISSION");
    else
        m.DisableKeyword("_EMISSION");
}

}  // namespace truck
