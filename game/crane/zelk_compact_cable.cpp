// ZelkCompactCable: six straight cable lines and the sheave block facing the hook.
#include "game/crane/zelk_compact_cable.h"

namespace crane {

namespace {
constexpr float kRunAWidth = 0.037f;
constexpr float kRunBWidth = 0.017f;
constexpr float kFallWidth = 0.037f;
constexpr eng::Vec3 kSheaveUpHint{-1.0f, 0.0f, 0.0f};  // world left: horizontal, so valid straight down
}  // namespace

void ZelkCompactCable::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, lineA1), ENG_FIELD(f, lineA2), ENG_FIELD(f, lineB1), ENG_FIELD(f, lineB2);
    ENG_FIELD(f, lineMat);
    ENG_FIELD(f, lineArrow1), ENG_FIELD(f, lineArrow2), ENG_FIELD(f, lineArrow3), ENG_FIELD(f, lineArrow4);
    ENG_FIELD(f, lineHook1), ENG_FIELD(f, lineHook2), ENG_FIELD(f, lineHook3), ENG_FIELD(f, lineHook4);
    ENG_FIELD(f, lookAtLineArrow), ENG_FIELD(f, lookAtLineHook);

    ENG_OP(f, AddLineRen_A), ENG_OP(f, LineRen_A), ENG_OP(f, LineRen_B), ENG_OP(f, LineRenHook);
}

void ZelkCompactCable::AddLineRen_A() {
    for (auto* end : {&lineA1, &lineB1, &lineHook1, &lineHook2, &lineHook3, &lineHook4}) {
        eng::GameObject& o = (*end)->gameObject();
        if (!o.GetComponent<eng::LineRenderer>()) o.AddComponent<eng::LineRenderer>();
    }
}

void ZelkCompactCable::OnFrame() {
    LineRen_A();
    LineRen_B();
    LineRenHook();
}

// The sheave block's parent is expected to carry no rotation of its own: the look
// rotation is a world direction assigned as a local rotation.
void ZelkCompactCable::OnAfterFrame() {
    const eng::Vec3 toHook = lookAtLineHook->position() - lookAtLineArrow->position();
    lookAtLineArrow->SetLocalRotation(eng::LookRotation(toHook, kSheaveUpHint));
}

void ZelkCompactCable::LineRen_A() { Draw(*lineA1, *lineA2, kRunAWidth); }

void ZelkCompactCable::LineRen_B() { Draw(*lineB1, *lineB2, kRunBWidth); }

void ZelkCompactCable::LineRenHook() {
    Draw(*lineHook1, *lineArrow1, kFallWidth);
    Draw(*lineHook2, *lineArrow2, kFallWidth);
    Draw(*lineHook3, *lineArrow3, kFallWidth);
    Draw(*lineHook4, *lineArrow4, kFallWidth);
}

// Drawn by the renderer on `from`; a missing renderer ends the step like a missing reference.
void ZelkCompactCable::Draw(eng::Transform& from, eng::Transform& to, float width) {
    auto* line = from.gameObject().GetComponent<eng::LineRenderer>();
    if (!line) throw eng::MissingReference(from.gameObject().name, eng::LineRenderer::kTypeName);
    line->SetPositions({from.position(), to.position()});
    line->SetWidth(width, width);
    line->material = lineMat;
}

}  // namespace crane
