/*
 * Orbits the active machine and pauses the orbit while a cursor key is held. Each late frame picks
 * the target, turns, places the camera and zooms, and only then looks at the keys. A pause or a
 * zoom step therefore shows in the placement of the following frame.
 */
#include "game/control/camera_zelk.h"

#include "game/control/menu_scene_sym.h"
#include "platform/input/input.h"

namespace control {

void CameraZelk::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, zelkCraneCompact);
    ENG_FIELD(f, ZelkTruck);
    ENG_FIELD(f, startPositionCam);
    ENG_FIELD(f, targetCam);
    orbit.Bind(f);
    ENG_FIELD(f, ifDownKey_Bool);
    ENG_FIELD(f, menuScript);
    ENG_FIELD(f, cursorT);
    ENG_FIELD(f, cursorM);
    ENG_FIELD(f, hotSpot, "px");
}

void CameraZelk::OnStart() { targetCam = startPositionCam; }

// After every frame step, so the camera is placed where the machine ended up.
void CameraZelk::OnAfterFrame() {
    const eng::Input& input = Get<eng::Input>();
    ChooseTarget();
    orbit.Turn(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));
    FollowTarget();
    orbit.Zoom(input.GetAxis("Mouse ScrollWheel"));
    CursorKey(menuScript->onMouse);
    CursorKey(menuScript->onMenu);
}

// The switcher's enabled canvas names the active machine; with none, the target stays.
void CameraZelk::ChooseTarget() {
    // The crane is tested first, so it wins if both canvases are enabled.
    if (menuScript->canvasCompact->enabled()) {
        targetCam = zelkCraneCompact;
    } else if (menuScript->canvasTruck->enabled()) {
        targetCam = ZelkTruck;
    }
}

void CameraZelk::FollowTarget() {
    // Without a target the camera stays where it is, though turning and zooming still add up in
    // the rig.
    if (const eng::Transform* t = targetCam.TryGet()) orbit.Place(transform(), t->position());
}

// Acts only on the frames where the key goes down or comes up. Pausing zeroes the turn speeds, so
// the camera still follows its target while the pointer is free.
void CameraZelk::CursorKey(eng::Key key) {
    const eng::Input& input = Get<eng::Input>();
    if (input.GetKeyDown(key)) {
        orbit.Pause();
        FreeCursor();
        ifDownKey_Bool = false;
    } else if (input.GetKeyUp(key)) {
        orbit.Resume();
        RestoreCursor();
        ifDownKey_Bool = true;
    }
}

eng::CursorMode CameraZelk::DrawMode() const {
    // Any number other than ForceSoftware's becomes Auto, so a bound value such as 7 never reaches
    // the renderer as an undefined mode.
    return cursorM == int(eng::CursorMode::ForceSoftware) ? eng::CursorMode::ForceSoftware : eng::CursorMode::Auto;
}

void CameraZelk::FreeCursor() {
    auto* settings = runtime().TryGet<eng::RenderSettings>();
    // Without render settings the cursor is left alone, but the orbit has already been paused by
    // the caller.
    if (!settings) return;
    settings->SetCursorLock(eng::CursorLockMode::None);
    settings->SetCursorVisible(true);
    settings->SetCursor(cursorT.shared(), hotSpot, DrawMode());
}

void CameraZelk::RestoreCursor() {
    if (auto* settings = runtime().TryGet<eng::RenderSettings>())
        settings->SetCursor(nullptr, eng::Vec2(0.0f), DrawMode());
}

}  // namespace control
