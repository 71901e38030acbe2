#pragma once
// The orbit camera of the machine levels: it orbits whichever machine the switcher
// has made active (the start position before that), and frees the mouse cursor
// while the switcher's cursor key or menu key is held.

#include "game/control/orbit.h"
#include "platform/core/core.h"
#include "platform/render/render.h"

namespace control {

class MenuSceneSym;

class CameraZelk : public eng::Component {
    ENG_COMPONENT(CameraZelk)
public:
    eng::Ref<eng::Transform> zelkCraneCompact;
    eng::Ref<eng::Transform> ZelkTruck;
    eng::Ref<eng::Transform> startPositionCam;
    bool ifDownKey_Bool = true;
    eng::Ref<MenuSceneSym> menuScript;
    eng::AssetRef<eng::Texture> cursorT;
    int cursorM = int(eng::CursorMode::Auto);  // eng::CursorMode: 0 Auto, 1 ForceSoftware
    eng::Vec2 hotSpot{0.0f};
    OrbitRig orbit;  // distance, x, y, xSpeed, ySpeed, yMinLi, yMaxLi

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnAfterFrame() override;

    /// Current target (what the camera orbits); nullptr when there is none.
    const eng::Transform* target() const { return targetCam.TryGet(); }

private:
    void ChooseTarget();
    void FollowTarget();
    void CursorKey(eng::Key key);
    void FreeCursor();
    void RestoreCursor();
    eng::CursorMode DrawMode() const;

    eng::Ref<eng::Transform> targetCam;
};

}  // namespace control
