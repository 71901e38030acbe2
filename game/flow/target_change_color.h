#pragma once
// targetChangeColor: a drop target whose renderers turn green while a crane load ("Cargo") is
// inside its trigger volume and blue when it leaves.

#include <vector>

#include "platform/core/core.h"
#include "platform/render/mesh_renderer.h"

namespace flow {

class targetChangeColor : public eng::Component {
    ENG_COMPONENT(targetChangeColor)
public:
    /// The last targetChangeColor created, or nullptr.
    static targetChangeColor* Instance();

    std::vector<eng::Ref<eng::MeshRenderer>> _rend;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void OnTriggerEnter(eng::Component& otherCollider) override;
    void OnTriggerExit(eng::Component& otherCollider) override;

    /// Paints every renderer of `_rend` with `baseColor`.
    void ChangeColor();

private:
    void Paint(eng::Color color);

    eng::Color baseColor = eng::Colors::Blue;
    eng::Color finishColor = eng::Colors::Green;
};

}  // namespace flow
