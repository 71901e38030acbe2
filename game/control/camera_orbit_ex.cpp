#include "game/control/camera_orbit_ex.h"

#include "platform/input/input.h"

namespace control {

void CameraOrbitEx::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, target_Car);
    orbit.Bind(f);
}

// After every frame step, so the camera is placed where the machine ended up.
void CameraOrbitEx::OnAfterFrame() {
    const eng::Input& input = Get<eng::Input>();
    if (const eng::Transform* target = target_Car.TryGet()) {
        orbit.Turn(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));
        orbit.Place(transform(), target->position());
    }
    orbit.Zoom(input.GetAxis("Mouse ScrollWheel"));
    PauseKey();
}

void CameraOrbitEx::PauseKey() {
    const eng::Input& input = Get<eng::Input>();
    if (input.GetKeyDown(eng::Key::RightShift)) {
        orbit.Pause();
    } else if (input.GetKeyUp(eng::Key::RightShift)) {
        orbit.Resume();
    }
}

}  // namespace control
