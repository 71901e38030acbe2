// HookHeight and HookCamera: the hook's height readout and the boom-tip camera.
#include "game/crane/hook_view.h"

#include <algorithm>
#include <cstdio>

#include "platform/input/input.h"

namespace crane {

void HookHeight::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, hook), ENG_FIELD(f, heightText), ENG_FIELD(f, bottomOffset, "m");
}

void HookHeight::OnAfterFrame() {
    // Folds the stowed hook into the same negative value that the marker ray stores when it hits
    // nothing.
    const float metres = hook->onHook_Bool ? -1.0f : hook->GroundDistance();
    if (metres < 0) {
        heightText->text = "--";
        return;
    }
    char buf[32];
    // Held at zero, so a rope point 0.3 above the ground with a bottomOffset of 0.5 reads 0.0 m,
    // not a negative height.
    std::snprintf(buf, sizeof buf, "%.1f m", double(std::max(0.0f, metres - bottomOffset)));
    heightText->text = buf;
}

void HookCamera::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, hook), ENG_FIELD(f, boomTip), ENG_FIELD(f, hookView), ENG_FIELD(f, cameraKey);
    ENG_FIELD(f, tipDrop, "m"), ENG_FIELD(f, lookBelow, "m");
    ENG_OP(f, kancakamera);
}

void HookCamera::OnFrame() {
    if (Get<eng::Input>().GetKeyDown(cameraKey)) kancakamera();
    if (on && !hook->blockRay_Bool) Show(false);
}

// The on-screen button arrives here without passing through OnFrame, so the check for a started
// crane sits here and covers the key as well.
void HookCamera::kancakamera() {
    if (hook->blockRay_Bool) Show(!on);
}

void HookCamera::Show(bool show) {
    on = show;
    hookView->SetEnabled(show);
}

void HookCamera::OnAfterFrame() {
    if (!on) return;
    eng::Transform& cam = hookView->transform();
    const eng::Vec3 eye = boomTip->position() - eng::Dir::Up * tipDrop;
    cam.SetPosition(eye);
    const eng::Vec3 aim = hook->pointLineHook->position() - eng::Dir::Up * lookBelow;
    // The view runs almost straight down, where world up would be nearly parallel to it and leave
    // the roll undefined; the boom's forward direction fixes it.
    cam.SetRotation(eng::LookRotation(aim - eye, boomTip->forward()));
}

}  // namespace crane
