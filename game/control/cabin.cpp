/*
 * Swings four cab parts by keeping a target rotation for each and easing the part toward it.
 * OnStart seeds the targets, then each frame handles the key presses first and the easing second,
 * so a press already shows in its own frame. The flag beside each target remembers which way the
 * next press turns.
 */
#include "game/control/cabin.h"

#include "platform/input/input.h"

namespace control {

void Cabin::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, Door_Left);
    ENG_FIELD(f, keyLeftDoor);
    ENG_FIELD(f, angelFB_LeftDoor, "deg");
    ENG_FIELD(f, smooth, "1/s");
    ENG_FIELD(f, tRotationLeft_Door);
    ENG_FIELD(f, a);
    ENG_FIELD(f, Door_Right);
    ENG_FIELD(f, keyRightDoor);
    ENG_FIELD(f, angelFB_RightDoor, "deg");
    ENG_FIELD(f, tRotationRight_Door);
    ENG_FIELD(f, b);
    ENG_FIELD(f, Window_Left);
    ENG_FIELD(f, keyLeftWindow);
    ENG_FIELD(f, angelFB_LeftWindow, "deg");
    ENG_FIELD(f, tRotationLeft_Window);
    ENG_FIELD(f, c);
    ENG_FIELD(f, Window_Right);
    ENG_FIELD(f, keyRightWindow);
    ENG_FIELD(f, angelFB_RightWindow, "deg");
    ENG_FIELD(f, tRotationRight_Window);
    ENG_FIELD(f, d);
    ENG_FIELD(f, sound_Door);
    ENG_FIELD(f, doorS);
}

// Each target starts at its part's rotation; a part left unset does not spoil the others.
void Cabin::OnStart() {
    TakeStart(Door_Left, tRotationLeft_Door);
    TakeStart(Door_Right, tRotationRight_Door);
    TakeStart(Window_Left, tRotationLeft_Window);
    TakeStart(Window_Right, tRotationRight_Window);
    sound_Door = gameObject().GetComponent<eng::AudioSource>();
}

void Cabin::TakeStart(const eng::Ref<eng::Transform>& part, eng::Quat& target) {
    if (const eng::Transform* p = part.TryGet()) target = p->localRotation();
}

void Cabin::OnFrame() {
    Toggle(keyLeftDoor, angelFB_LeftDoor, tRotationLeft_Door, a);
    Toggle(keyRightDoor, angelFB_RightDoor, tRotationRight_Door, b);
    Toggle(keyLeftWindow, angelFB_LeftWindow, tRotationLeft_Window, c);
    Toggle(keyRightWindow, angelFB_RightWindow, tRotationRight_Window, d);

    // This is the share of the remaining turn covered in one frame: with smooth at 0.3 and a frame
    // of 0.02 s it is 0.3 * 10 * 0.02 = 0.06, so the motion slows down as the part nears its
    // target.
    float t = smooth * 10.0f * time().deltaTime;
    Ease(*Door_Right, tRotationRight_Door, t);
    Ease(*Door_Left, tRotationLeft_Door, t);
    Ease(*Window_Right, tRotationRight_Window, t);
    Ease(*Window_Left, tRotationLeft_Window, t);
}

// A press turns the target by +angle (open) or -angle (back), in the part's own frame.
void Cabin::Toggle(eng::Key key, float angle, eng::Quat& target, bool& openNext) {
    if (!Get<eng::Input>().GetKeyDown(key)) return;
    // The turn is applied to the target and not to the part's current rotation, so a press in
    // mid-swing adds no drift: with an angle of 70, +70 followed by -70 ends at the starting
    // rotation.
    target = target * eng::AngleAxis(openNext ? angle : -angle, eng::Dir::Up);
    openNext = !openNext;
    sound_Door->PlayOneShot(doorS, kDoorVolume);
}

void Cabin::Ease(eng::Transform& part, const eng::Quat& target, float t) {
    // Nlerp normalizes the blend, which keeps the rotation at unit length however many frames it
    // is eased.
    part.SetLocalRotation(eng::Nlerp(part.localRotation(), target, t));
}

}  // namespace control
