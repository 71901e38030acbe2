/*
 * Turns an on-screen button into key presses in Input, so code that polls keys responds to it.
 * basili presses the keys and basilidur releases them, while held_ makes a repeated call of either
 * do nothing.
 */
#include "game/backhoe/key_pair_button.h"

#include <functional>

#include "platform/input/input.h"

namespace backhoe {
void KeyPairButton::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, KeyAB);
    ENG_FIELD(f, KeyDir);
    ENG_OP(f, basili);
    ENG_OP(f, basilidur);
}

void KeyPairButton::basili() {
    if (held_) return;
    held_ = true;
    auto& in = Get<eng::Input>();
    for (eng::Key k : {KeyAB, KeyDir})
        if (k != eng::Key::None) in.PressKey(k);
}

namespace {
// True when another held button of the scene holds `k` too.
bool HeldElsewhere(const eng::GameObject& o, const KeyPairButton* self, eng::Key k) {
    for (auto* b : o.GetComponents<KeyPairButton>())
        if (b != self && b->Held() && (b->KeyAB == k || b->KeyDir == k)) return true;
    for (auto& ch : o.children())
        if (HeldElsewhere(*ch, self, k)) return true;
    return false;
}
}  // namespace

void KeyPairButton::basilidur() {
    if (!held_) return;
    held_ = false;
    auto& in = Get<eng::Input>();
    // The search starts at the topmost ancestor, so it finds buttons in any branch of this
    // object's tree.
    const eng::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    for (eng::Key k : {KeyAB, KeyDir})
        if (k != eng::Key::None && !HeldElsewhere(*root, this, k)) in.ReleaseKey(k);
}

// A button disabled while pressed lets its keys go here; otherwise they would stay down in Input.
void KeyPairButton::OnDisabled() { basilidur(); }

}  // namespace backhoe
