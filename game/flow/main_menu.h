#pragma once
// MainMenu: scene-change buttons (show the loading panel, then load a scene by name; quit).
// bolumac: opens a panel when its scene starts.

#include <string>

#include "platform/core/core.h"

namespace flow {

class MainMenu : public eng::Component {
    ENG_COMPONENT(MainMenu)
public:
    eng::Ref<eng::GameObject> Loading;

    void Bind(eng::FieldVisitor& f) override;

    /// Shows `Loading`, then loads the scene called `name` after this frame.
    void LoadLevel(const std::string& name);
    void Exit();
};

class bolumac : public eng::Component {
    ENG_COMPONENT(bolumac)
public:
    eng::Ref<eng::GameObject> panel;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
};

}  // namespace flow
