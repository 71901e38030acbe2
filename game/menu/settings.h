#pragma once
// Settings: the settings screen. Two switches per effect and the ambient sound, stored as 3 (on)
// or 0 (off) one frame after the toggle changes and applied through the scene's SettingsLoader;
// the quality list's index is the graphics quality level; the resolution list is a render scale.

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace eng {
class ProgressStore;
class RenderSettings;
}

namespace menu {

class SettingsLoader;

class Settings : public eng::Component {
    ENG_COMPONENT(Settings)
public:
    eng::Ref<eng::Toggle> AmbientSound;
    eng::Ref<eng::Toggle> Shaft;
    eng::Ref<eng::Toggle> amplifyColor;
    eng::Ref<eng::Dropdown> resolutionDrop;
    eng::Ref<eng::Dropdown> qualityDrop;
    /// The languages of the text table, each by its own name; the choice applies at once.
    eng::Ref<eng::Dropdown> languageDrop;
    /// Share of the window drawn per entry of `resolutionDrop` (0.5..1).
    std::vector<float> resolutionScales{1.0f, 0.85f, 0.7f, 0.5f};

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;

    void Set_AmbientSound();
    void Set_Shaft();
    void Set_AmplifyColor();
    void SetQualityLevel();
    void SetResolution();
    void SetLanguage();

    /// The render scale of resolution entry `index` (1 outside the list).
    float ResolutionScale(int index) const;

private:
    void Save(eng::Ref<eng::Toggle> toggle, const char* key, bool sound);
    eng::Sequence SaveSwitch(eng::Ref<eng::Toggle> toggle, const char* key, bool sound);
    void Apply(eng::Ref<eng::Toggle>& toggle, const char* key, bool sound);
    SettingsLoader* Loader() const;
};

/// The quality chosen on the settings screen ("Quality") holds from the start of the next run; without
/// a choice the platform's level stays.
void ApplyStoredQuality(const eng::ProgressStore& store, eng::RenderSettings& settings);

/// Chooses the stored language ("Language") for the texts; a value outside the list keeps Turkish
/// and is logged.
void ApplyStoredLanguage(const eng::ProgressStore& store);

}  // namespace menu
