/*
 * Holds the drawing settings: quality presets, sky, ambient light and cursor. Setters store the
 * new state, and version counters go up so that a change can be noticed by comparing numbers. The
 * sky material also feeds the ambient colour, so replacing it can change the lighting.
 */
#include "platform/render/render_settings.h"

namespace eng {

namespace {

std::vector<QualityPreset> DefaultPresets() {
    QualityPreset low{"Low", false, 512, 0, 0.75f, false, false, 30.0f, 1};
    QualityPreset medium{"Medium", true, 1024, 0, 1.0f, true, false, 28.0f, 2};
    QualityPreset high{"High", true, 1024, 0, 1.0f, true, true, 32.0f, 2};
    return {low, medium, high};
}

struct SkyColors {
    Color top, horizon, ground;
};

// Clear day, warm evening, overcast.
constexpr SkyColors kSkies[] = {
    {{0.23f, 0.47f, 0.85f, 1}, {0.72f, 0.84f, 0.95f, 1}, {0.36f, 0.34f, 0.31f, 1}},
    {{0.18f, 0.2f, 0.45f, 1}, {0.98f, 0.62f, 0.36f, 1}, {0.3f, 0.22f, 0.2f, 1}},
    {{0.5f, 0.54f, 0.6f, 1}, {0.78f, 0.8f, 0.82f, 1}, {0.35f, 0.35f, 0.35f, 1}},
};

}  // namespace

RenderSettings::RenderSettings() : skybox(SkyPreset(0)), presets_(DefaultPresets()) {}

// Builds a new material on every call, so editing one sky's colours leaves the table and other
// skies alone. An index outside 0 to 2 is clamped.
std::shared_ptr<Material> RenderSettings::SkyPreset(int index) {
    const SkyColors& s = kSkies[size_t(ClampInt(index, 0, 2))];
    auto m = std::make_shared<Material>();
    m->name = "Sky" + std::to_string(index);
    m->shader = "Sky";
    m->SetColor("_SkyColor", s.top);
    m->SetColor("_HorizonColor", s.horizon);
    m->SetColor("_GroundColor", s.ground);
    return m;
}

void RenderSettings::SetSky(int index) {
    // Unlike SkyPreset, an index out of range keeps the current sky.
    if (index >= 0 && index <= 2) skybox = SkyPreset(index);
}

Color RenderSettings::EffectiveAmbient() const {
    Color a = ambientColor;
    if (ambientFromSky && skybox) {
        Color top = skybox->GetColor("_SkyColor"), hor = skybox->GetColor("_HorizonColor");
        // Halfway between the two: the clear day gives (0.475, 0.655, 0.9) before the intensity is
        // applied.
        a = Lerp(top, hor, 0.5f);
    }
    return {a.r * ambientIntensity, a.g * ambientIntensity, a.b * ambientIntensity, 1.0f};
}

void RenderSettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    quality_ = ClampInt(level, 0, int(presets_.size()) - 1);
    // Goes up even when the level stays the same.
    if (applyExpensiveChanges) ++expensiveVersion_;
}

std::vector<std::string> RenderSettings::QualityNames() const {
    std::vector<std::string> out;
    for (auto& p : presets_) out.push_back(p.name);
    return out;
}

void RenderSettings::SetCursor(std::shared_ptr<Texture> picture, Vec2 hotSpot, CursorMode mode) {
    cursor_.picture = std::move(picture);
    cursor_.hotSpot = hotSpot;
    cursor_.mode = mode;
    ++cursor_.version;
}

}  // namespace eng
