/*
 * Trigger callbacks recolour a list of renderers through one shared Paint: a collider tagged
 * "Cargo" gives finishColor on entering and baseColor on leaving. Each instance records itself on
 * creation, so Instance follows the newest one.
 */
#include "game/flow/target_change_color.h"

#include "game/flow/paint.h"

namespace flow {

namespace {
// Built at its first use, so it does not depend on the order in which other files' statics are
// initialised.
eng::Ref<targetChangeColor>& LastCreated() {
    static eng::Ref<targetChangeColor> last;
    return last;
}
}  // namespace

targetChangeColor* targetChangeColor::Instance() { return LastCreated().TryGet(); }

void targetChangeColor::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, _rend);
    ENG_FIELD(f, baseColor);
    ENG_FIELD(f, finishColor);
    ENG_OP(f, ChangeColor);
}

void targetChangeColor::OnCreate() { LastCreated() = this; }

void targetChangeColor::OnTriggerEnter(eng::Component& otherCollider) {
    if (otherCollider.gameObject().tag == "Cargo") Paint(finishColor);
}

void targetChangeColor::OnTriggerExit(eng::Component& otherCollider) {
    if (otherCollider.gameObject().tag == "Cargo") Paint(baseColor);
}

void targetChangeColor::ChangeColor() { Paint(baseColor); }

void targetChangeColor::Paint(eng::Color color) {
    for (auto& renderer : _rend) PaintColor(*renderer, color);
}

}  // namespace flow
