/*
 * Brings a scene's ambient sound and camera effects in line with the stored switches. OnStart
 * applies both, and OnFrame repeats only the effects until a camera turns up. The settings screen
 * calls the same two apply methods after storing a change.
 */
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
    ApplyEffects();
    lookingForCamera_ = !mainCamera.TryGet();
}

void SettingsLoader::OnFrame() {
    // The game scene's level (and its camera) is switched on by the level loader after this start.
    if (!lookingForCamera_) return;
    ApplyEffects();
    // Once a camera is found the search ends, and later frames return at the check above.
    lookingForCamera_ = !mainCamera.TryGet();
}

eng::Camera* SettingsLoader::FindMainCamera() const {
    if (eng::Camera* drawing = eng::Camera::Main(runtime())) return drawing;
    for (eng::GameObject* tagged : runtime().FindAllWithTag("MainCamera"))
        if (eng::Camera* cam = tagged->GetComponent<eng::Camera>()) return cam;
    return nullptr;
}

void SettingsLoader::ApplySound(bool on) {
    if (on)
        AmbiantSound->Play();
    else
        AmbiantSound->Stop();
}

void SettingsLoader::ApplyEffects() {
    // A camera that was assigned or found earlier is kept while it exists.
    if (!mainCamera.TryGet())
        if (eng::Camera* found = FindMainCamera()) mainCamera = found;
    eng::Camera* cam = mainCamera.TryGet();
    if (!cam) return;  // no camera: the effect steps are skipped
    auto& store = Get<eng::ProgressStore>();
    cam->sunShafts = store.GetInt(keys::Shaft) == keys::kOn;
    cam->bloom = store.GetInt(keys::amplifyColor) == keys::kOn;
}

void MenuCamera::OnStart() {
    // Matches "Garage" anywhere in the active scene's name, with case respected.
    if (runtime().ActiveSceneName().find("Garage") != std::string::npos) gameObject().SetActive(false);
}

}  // namespace menu
