/*
 * Keeps the settings widgets, the progress store and the running game in step. OnStart fills the
 * widgets from the store; after that each operation reads its widget, stores the choice and
 * applies it. The switches go through Save and Apply to the scene's SettingsLoader, while quality,
 * resolution and language act directly on the render settings or the text table. The two free
 * functions apply stored choices without needing the screen.
 */
#include "game/menu/settings.h"

#include <algorithm>

#include "game/menu/keys.h"
#include "game/menu/settings_loader.h"
#include "platform/render/render_settings.h"
#include "platform/store/store.h"
#include "platform/ui/strings.h"

namespace menu {

void Settings::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, AmbientSound);
    ENG_FIELD(f, Shaft);
    ENG_FIELD(f, amplifyColor);
    ENG_FIELD(f, resolutionDrop);
    ENG_FIELD(f, qualityDrop);
    ENG_FIELD(f, languageDrop);
    ENG_FIELD(f, resolutionScales);
    ENG_OP(f, Set_AmbientSound);
    ENG_OP(f, Set_Shaft);
    ENG_OP(f, Set_AmplifyColor);
    ENG_OP(f, SetQualityLevel);
    ENG_OP(f, SetResolution);
    ENG_OP(f, SetLanguage);
}

void Settings::OnStart() {
    auto& store = Get<eng::ProgressStore>();
    // Filled without notification, so that showing the stored state is not taken for a change by
    // the player.
    AmbientSound->SetIsOnWithoutNotify(store.GetInt(keys::AmbientSound) == keys::kOn);
    Shaft->SetIsOnWithoutNotify(store.GetInt(keys::Shaft) == keys::kOn);
    amplifyColor->SetIsOnWithoutNotify(store.GetInt(keys::amplifyColor) == keys::kOn);
    // Until the player chooses, the list shows the level the game runs at (a fresh store has no "Quality").
    auto* render = runtime().TryGet<eng::RenderSettings>();
    qualityDrop->SetValueWithoutNotify(store.HasKey(keys::Quality) || !render ? store.GetInt(keys::Quality)
                                                                                : render->QualityLevel());
    resolutionDrop->SetValueWithoutNotify(store.GetInt(keys::Resolution));
    if (auto* languages = languageDrop.TryGet()) {
        auto& strings = eng::Strings::Global();
        languages->options.clear();
        // Rows follow the text table's order, because SetLanguage passes the row index straight to
        // Select. A language with no "language_name" text is listed by its code.
        for (int i = 0; i < strings.Count(); ++i) {
            const std::string* name = strings.Find(i, "language_name");
            languages->options.push_back(name ? *name : strings.Code(i));
        }
        languages->SetValueWithoutNotify(strings.Current());
    }
    // The stored entry holds across runs: the screen sits in every scene that has a menu.
    if (render) render->renderScale = ResolutionScale(store.GetInt(keys::Resolution));
}

SettingsLoader* Settings::Loader() const { return runtime().FindObjectOfType<SettingsLoader>(); }

void Settings::Set_AmbientSound() { Save(AmbientSound, keys::AmbientSound, true); }
void Settings::Set_Shaft() { Save(Shaft, keys::Shaft, false); }
void Settings::Set_AmplifyColor() { Save(amplifyColor, keys::amplifyColor, false); }

void Settings::Save(eng::Ref<eng::Toggle> toggle, const char* key, bool sound) {
    // Behind the pause menu no sequence runs, and the toggle already shows its state: save at once.
    if (time().timeScale <= 0.0f)
        Apply(toggle, key, sound);
    else
        StartSequence("SaveSwitch", SaveSwitch(toggle, key, sound));
}

// The toggle is taken by value because the sequence resumes after Save has returned, when a
// reference to its parameter would dangle. The key can stay a pointer, as the callers pass
// constants.
eng::Sequence Settings::SaveSwitch(eng::Ref<eng::Toggle> toggle, const char* key, bool sound) {
    co_await eng::EndOfFrame();  // the toggle shows its new state first
    Apply(toggle, key, sound);
}

void Settings::Apply(eng::Ref<eng::Toggle>& toggle, const char* key, bool sound) {
    const bool on = toggle->isOn;
    // Must come before the loader is called: ApplyEffects reads the switches back from the store,
    // whereas ApplySound is given the state.
    Get<eng::ProgressStore>().SetInt(key, on ? keys::kOn : keys::kOff);
    SettingsLoader* loader = Loader();
    if (!loader) return;  // stored; a scene with a loader applies it
    if (sound)
        loader->ApplySound(on);
    else
        loader->ApplyEffects();
}

void Settings::SetQualityLevel() {
    const int level = qualityDrop->value;
    Get<eng::ProgressStore>().SetInt(keys::Quality, level);
    if (auto* settings = runtime().TryGet<eng::RenderSettings>()) settings->SetQualityLevel(level, false);
}

// With the default list, index 2 gives 0.7 and index 9 gives 1. A listed 0.3 would be raised to
// 0.5.
float Settings::ResolutionScale(int index) const {
    if (index < 0 || index >= int(resolutionScales.size())) return 1.0f;
    return std::clamp(resolutionScales[size_t(index)], 0.5f, 1.0f);
}

void Settings::SetResolution() {
    const int index = resolutionDrop->value;
    Get<eng::ProgressStore>().SetInt(keys::Resolution, index);
    if (auto* settings = runtime().TryGet<eng::RenderSettings>()) settings->renderScale = ResolutionScale(index);
}

void Settings::SetLanguage() {
    auto& strings = eng::Strings::Global();
    const int index = languageDrop->value;
    // Only a language the table accepts is stored; otherwise the list goes back to the one in use.
    if (strings.Select(index))
        Get<eng::ProgressStore>().SetInt(keys::Language, index);
    else
        languageDrop->SetValueWithoutNotify(strings.Current());
}

void ApplyStoredQuality(const eng::ProgressStore& store, eng::RenderSettings& settings) {
    // Level 0 is a valid choice, so the key's presence is tested and not its value.
    if (store.HasKey(keys::Quality)) settings.SetQualityLevel(store.GetInt(keys::Quality));
}

void ApplyStoredLanguage(const eng::ProgressStore& store) {
    eng::Strings::Global().Select(store.GetInt(keys::Language));
}

}  // namespace menu
