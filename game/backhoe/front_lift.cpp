/*
 * Slides the left and right parts between their end points, each from its own key triple, with one
 * speed and one sound between them. On each frame Work handles the left part, then the right,
 * moving it through Slide and setting the pitch from the same keys.
 */
#include "game/backhoe/front_lift.h"

#include "game/backhoe/rear_arron.h"
#include "platform/input/input.h"

namespace backhoe {
void FrontLift::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, targetL);
    ENG_FIELD(f, targetR);
    ENG_FIELD(f, KeyFOR_L);
    ENG_FIELD(f, KeyAB_L);
    ENG_FIELD(f, KeyBAK_L);
    ENG_FIELD(f, KeyFOR_R);
    ENG_FIELD(f, KeyAB_R);
    ENG_FIELD(f, KeyBAK_R);
    ENG_FIELD(f, forwardL);
    ENG_FIELD(f, rearL);
    ENG_FIELD(f, forwardR);
    ENG_FIELD(f, rearR);
    ENG_FIELD(f, speed, "m/s");
    ENG_FIELD(f, soundG);
}

namespace {
void Slide(eng::Ref<eng::Transform>& target, eng::Vec3 end, float step) {
    // MoveToward stops at the end point, so no limit check is needed.
    target->SetLocalPosition(eng::MoveToward(target->localPosition(), end, step));
}
}  // namespace

void FrontLift::StepLeft(bool up) { Slide(targetL, up ? forwardL : rearL, speed * time().deltaTime); }
void FrontLift::StepRight(bool up) { Slide(targetR, up ? forwardR : rearR, speed * time().deltaTime); }

void FrontLift::OnFrame() {
    Work({KeyFOR_L, KeyAB_L, KeyBAK_L}, true);
    Work({KeyFOR_R, KeyAB_R, KeyBAK_R}, false);
}

void FrontLift::Work(const backhoe::KeyTriple& keys, bool left) {
    const auto& in = Get<eng::Input>();
    // Both directions are tried, so with both keys held the part steps forward and back within one
    // frame.
    for (bool up : {true, false}) {
        if (!(up ? keys.Up(in) : keys.Down(in))) continue;
        left ? StepLeft(up) : StepRight(up);
        backhoe::SetPitch(soundG->audioF, backhoe::kMovingPitch);
    }
    if (keys.Released(in)) backhoe::SetPitch(soundG->audioF, backhoe::kRestPitch);
}

}  // namespace backhoe
