#pragma once
// Holographic warning props: a sign (pictogram in a frame over a scrolling alpha
// pattern) and a banner (a strip of scrolling text), each between two light posts whose
// top and bottom lights pulse. The props push their settings into their materials every
// frame and swap textures when the chosen picture changes; AnimateIt2 (one sign) and
// AnimateIt (a list of banners) cycle pictures and colours.

#include <vector>

#include "platform/core/core.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace world {

/// A colour course over 0..1 by keys (time, colour), linear between keys.
struct ColorGradient {
    struct Key {
        float time = 0;
        eng::Color color = eng::Colors::White;
        void Bind(eng::FieldVisitor& f);
    };
    std::vector<Key> keys;
    void Bind(eng::FieldVisitor& f);
    eng::Color Evaluate(float t) const;
};

inline eng::Color operator*(eng::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

/// The eight children of a prop's two light posts.
struct HoloStands {
    eng::GameObject* standLeftMain = nullptr;
    eng::GameObject* standLeftTop = nullptr;
    eng::GameObject* standLeftBottom = nullptr;
    eng::GameObject* standRightMain = nullptr;
    eng::GameObject* standRightTop = nullptr;
    eng::GameObject* standRightBottom = nullptr;
    eng::GameObject* leftGroup = nullptr;
    eng::GameObject* rightGroup = nullptr;
    void Find(eng::GameObject& root);
    /// Shows or hides each post and colours its lights; throws when a child is missing.
    void Apply(bool left, bool right, eng::Color mainColor, eng::Color lightColor);
};

/// Pulse of the post lights: 0..peak, at the peak when `elapsed` is 0.
float HoloPulse(float blinkIntensity, float blinksPerSecond, double elapsed);

class HoloBanner : public eng::Component {
    ENG_COMPONENT(HoloBanner)
public:
    enum class Banner {
        Barrier01, Barrier02, Quarantine01, Quarantine02, Quarantine03, Quarantine04, Caution01, Caution02,
        UnderConstruction, DoNotCross, Stop, DoNotEnter, Warning, Police, PoliceLine, CrimeScene
    };
    /// Entry of `banners` that shows each value.
    static int Entry(int banner);

    int banner = int(Banner::Barrier01);
    float bannerSpeed = 0;
    eng::Color bannerColor = eng::Colors::White;
    bool leftStand = true;
    bool rightStand = true;
    eng::Color standColor = eng::Colors::White;
    float blinksPerSecond = 1;
    float blinkIntensity = 2;
    std::vector<eng::AssetRef<eng::Texture>> banners;
    eng::GameObject* banner_obj = nullptr;
    HoloStands stands;
    int oldFrame = 0;
    double phase = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

private:
    void ShowBanner();
};

class HoloSign : public eng::Component {
    ENG_COMPONENT(HoloSign)
public:
    enum class Frame { NoFrame, Reticle, Barrier01, Barrier02, Caution01, Caution02, Danger, Quarantine, Static01,
                 Static02, Static03, Static04 };
    enum class Sign { NoSign, BioHazard, ElectricShock, Flamable, DeathDanger, Danger, Radiation, NuclearHazard,
                ChemicalHazard, Explosives, IonizingHazard, StrongMagnet, VirusHazard, MedicalCenter, MedicalKit,
                MedicalStaff, EPI_Kit, COVID_01, COVID_02, COVID_03, COVID_04, CCTV_01, CCTV_02, CCTV_03, CCTV_04 };
    enum class Pattern { plain, lines, squares };
    static int SignEntry(int sign);
    static int FrameEntry(int frame);

    int frame = int(Frame::NoFrame);
    float frameSpeed = 0;
    eng::Color frameColor = eng::Colors::White;
    int sign = int(Sign::NoSign);
    eng::Color signColor = eng::Colors::White;
    int pattern = int(Pattern::plain);
    float scrollSpeed = 0;
    float glowIntensity = 1;
    float patternScale = 1;
    bool leftStand = true;
    bool rightStand = true;
    eng::Color standColor = eng::Colors::White;
    float blinksPerSecond = 1;
    float blinkIntensity = 2;
    std::vector<eng::AssetRef<eng::Texture>> signs;
    std::vector<eng::AssetRef<eng::Texture>> patterns;
    std::vector<eng::AssetRef<eng::Texture>> frames;
    eng::GameObject* sign_obj = nullptr;
    eng::GameObject* frame_obj = nullptr;
    HoloStands stands;
    int oldPattern = 0;
    int oldFrame = 0;
    int oldSign = 0;
    double phase = 0;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

class AnimateIt : public eng::Component {
    ENG_COMPONENT(AnimateIt)
public:
    ColorGradient gradient1, gradient2, gradient3;
    float changeSign = 2;
    std::vector<eng::Ref<HoloBanner>> banners;
    float duration = 10;
    float t = 0;
    double startTimeSign = 0;
    double startTimeFrame = 0;
    int deltaSign = 0;
    int totalSign = 16;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

class AnimateIt2 : public eng::Component {
    ENG_COMPONENT(AnimateIt2)
public:
    ColorGradient gradient1, gradient2, gradient3;
    float changeSign = 1;
    float changeFrame = 1.5f;
    eng::Ref<HoloSign> hs;
    float duration = 10;
    float t = 0;
    double startTimeSign = 0;
    double startTimeFrame = 0;
    int deltaSign = 0;
    int totalSign = 24;
    int deltaFrame = 0;
    int totalFrame = 12;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace world
