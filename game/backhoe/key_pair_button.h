#pragma once
// An on-screen button for a piece that only keys move: while pressed it holds the
// piece's modifier and its forward (or back) key, so the button and the keys act alike.
// A modifier shared with another held button stays down until both are let go.

#include "platform/core/core.h"

namespace backhoe {
class KeyPairButton : public eng::Component {
    ENG_COMPONENT(KeyPairButton)
public:
    eng::Key KeyAB = eng::Key::None;   // modifier
    eng::Key KeyDir = eng::Key::None;  // forward or back key (None: the modifier alone, as the hand brake)

    void Bind(eng::FieldVisitor& f) override;
    void OnDisabled() override;

    void basili();
    void basilidur();
    bool Held() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace backhoe
