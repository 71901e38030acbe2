#pragma once
// What the crane player sees of the hook beyond the hook itself: a readout of the
// hook's height above the ground and a camera that looks down from the boom tip.

#include "game/crane/zelk_compact_hook.h"
#include "platform/core/core.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace crane {

/// Shows the metres from the hook's bottom (`bottomOffset` below its rope point) down to what
/// the ground-marker ray hits, "--" while the hook is stowed or the ray finds nothing.
class HookHeight : public eng::Component {
    ENG_COMPONENT(HookHeight)
public:
    eng::Ref<ZelkCompactHook> hook;
    eng::Ref<eng::Text> heightText;
    /// Metres from the rope point down to the hook's bottom.
    float bottomOffset = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnAfterFrame() override;
};

/// A second camera, switched by a key or a button while the crane is started, that
/// hangs just below the boom tip and looks at the hook, its top toward the boom's end.
class HookCamera : public eng::Component {
    ENG_COMPONENT(HookCamera)
public:
    eng::Ref<ZelkCompactHook> hook;
    eng::Ref<eng::Transform> boomTip;
    eng::Ref<eng::Camera> hookView;
    eng::Key cameraKey = eng::Key::None;
    /// How far below the boom tip the camera hangs, metres.
    float tipDrop = 0.4f;
    /// The camera aims this far below the hook's rope point, metres: with 0 the hook fills the
    /// middle of the view, further down the load and the ground under it come into sight.
    float lookBelow = 0.0f;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
    void OnAfterFrame() override;

    /// The on-screen camera button: switches the hook view on or off.
    void kancakamera();
    bool IsOn() const { return on; }

private:
    void Show(bool show);
    bool on = false;
};

}  // namespace crane
