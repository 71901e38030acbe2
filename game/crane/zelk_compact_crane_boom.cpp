// ZelkCompactCrane: telescoping the four boom sections one after another, the two
// cable drums and the boom distance display.
#include <string>

#include "game/crane/zelk_compact_crane.h"
#include "game/shared/button_colors.h"
#include "platform/input/input.h"

namespace crane {

namespace Dir = eng::Dir;
using eng::Vec3;

namespace {
constexpr float kDisplayPerUnit = 3.6f;  // display value per world unit between the two points
constexpr int kDisplayFullyOut = 113;    // display with all sections at their max positions

// A recorded section counts as arrived when within float precision of its end position.
bool SameSpot(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return eng::Dot(d, d) < 9.9999994e-11f;
}
}  // namespace

void ZelkCompactCrane::SectionStep(bool towardMax) {
    const float step = speedArrowFor * Dt();
    const Vec3 t1 = towardMax ? maxArrow1 : minArrow1, t2 = towardMax ? maxArrow2 : minArrow2;
    const Vec3 t3 = towardMax ? maxArrow3 : minArrow3, t4 = towardMax ? maxArrow4 : minArrow4;
    arrow1->SetLocalPosition(eng::MoveToward(arrow1->localPosition(), t1, step));
    // Each section waits for its predecessor's record of the last powered frame.
    if (SameSpot(endPos1, t1)) arrow2->SetLocalPosition(eng::MoveToward(arrow2->localPosition(), t2, step));
    if (SameSpot(endPos2, t2)) arrow3->SetLocalPosition(eng::MoveToward(arrow3->localPosition(), t3, step));
    if (SameSpot(endPos3, t3)) arrow4->SetLocalPosition(eng::MoveToward(arrow4->localPosition(), t4, step));
}

void ZelkCompactCrane::DrumStep(bool towardMax) {
    if (rotCable2_Bool) return;  // the hook winch has the drum
    const int endValue = towardMax ? kDisplayFullyOut : 0;
    if (disArrowInt == endValue) return;
    const float turn = (towardMax ? -1.0f : 1.0f) * speedRotCable * Dt();
    rotCable1->Rotate(Dir::Right, turn, eng::Space::Self);
    rotCable2->Rotate(Dir::Right, -turn, eng::Space::Self);
}

void ZelkCompactCrane::TelescopeStep(bool towardMax) {
    SectionStep(towardMax);
    DrumStep(towardMax);
    aF->color = shared::kActive;
    SoundPitchCrane();
}

void ZelkCompactCrane::ArrowForward() {
    if (!onCraneCom_Bool) return;
    const auto& in = Get<eng::Input>();
    if (Held(forArrowKey, aBKeyArrowFor) && HookReleased())
        TelescopeStep(false);
    else if (Held(backArrowKey, aBKeyArrowFor) && HookReleased())
        TelescopeStep(true);
    else if (in.GetKeyUp(forArrowKey) || in.GetKeyUp(backArrowKey))
        aF->color = shared::kIdle;
    endPos1 = arrow1->localPosition();
    endPos2 = arrow2->localPosition();
    endPos3 = arrow3->localPosition();
    MeasureBoom();
}

void ZelkCompactCrane::MeasureBoom() {
    const float d = eng::Distance(checkDis1->position(), checkDis2->position());
    disArrowInt = int(d * kDisplayPerUnit);
    disArrowFloat = d;
    distanceArrow->text = std::to_string(disArrowInt);
}

void ZelkCompactCrane::kod_koduzat() {
    if (HookReleased()) TelescopeStep(false);
}

void ZelkCompactCrane::kod_kodukisalt() {
    if (HookReleased()) TelescopeStep(true);
}

}  // namespace crane
