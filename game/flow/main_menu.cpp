#include "game/flow/main_menu.h"

namespace flow {

void MainMenu::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, Loading);
    ENG_OP_STRING(f, LoadLevel);
    ENG_OP(f, Exit);
}

void MainMenu::LoadLevel(const std::string& name) {
    if (!runtime().HasScene(name)) {
        // The runtime would refuse it; the menu stays usable without the loading panel over it.
        eng::Log::Warn("menu", "no scene named '" + name + "'; nothing is loaded");
        return;
    }
    Loading->SetActive(true);
    runtime().LoadScene(name);
}

void MainMenu::Exit() { runtime().Quit(); }

void bolumac::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, panel); }

void bolumac::OnStart() { panel->SetActive(true); }

}  // namespace flow
