#include "game/menu/settings_loader.h"

#include "game/menu/keys.h"
#include "platform/store/store.h"

namespace menu {

void SettingsLoader::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, AmbiantSound);
    ENG_FIELD(f, mainCamera);
}

void SettingsLoader::OnStart() {
    ApplySound(Get<eng::ProgressStore>().GetInt(keys::AmbientSound) == keys::kOn);
    if (!mainCamera.TryGet())
        if (eng::GameObject* tagged = runtime().FindWithTag("MainCamera")) mainCamera = tagged->GetComponent<eng::Camera>();
    ApplyEffects();
}

void SettingsLoader::ApplySound(bool on) {
    if (on)
        AmbiantSound->Play();
    else
        AmbiantSound->Stop();
}

void SettingsLoader::ApplyEffects() {
    eng::Camera* cam = mainCamera.TryGet();
    if (!cam) return;  // no camera: the effect steps are skipped
    auto& store = Get<eng::ProgressStore>();
    cam->sunShafts = store.GetInt(keys::Shaft) == keys::kOn;
    cam->bloom = store.GetInt(keys::amplifyColor) == keys::kOn;
}

void MenuCamera::OnStart() {
    if (runtime().ActiveSceneName().find("Garage") != std::string::npos) gameObject().SetActive(false);
}

}  // namespace menu
