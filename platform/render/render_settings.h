#pragma once
// Scene-wide drawing settings, a service on the runtime: the sky, the ambient light,
// the graphics quality level, the screen size and the cursor. Plain data with no
// GPU state, so game logic and its tests can use it with no renderer.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"

namespace eng {

/// What a quality level turns on.
struct QualityPreset {
    std::string name;
    bool shadows = false;
    int shadowMapSize = 1024;  ///< pixels per side
    int msaaSamples = 0;       ///< 0, 2 or 4
    float resolutionScale = 1.0f;  ///< 0.5..1 of the window size
    bool postEffects = true;   ///< bloom and sun shafts allowed
    bool softShadows = false;  ///< filtered shadow edges (four comparisons) instead of one
    float shadowDistance = 45.0f;  ///< metres from the eye that the shadow box covers
    int pixelLightCount = 2;   ///< lamps lit per pixel on each object (its most important); the rest per vertex
};

enum class CursorLockMode { None, Locked, Confined };
/// How a custom cursor picture is shown: by the system when it can ("Auto") or drawn by the game.
enum class CursorMode { Auto, ForceSoftware };

struct CursorState {
    bool visible = true;
    CursorLockMode lockState = CursorLockMode::None;
    std::shared_ptr<Texture> picture;  ///< nullptr: the system's arrow
    Vec2 hotSpot{0.0f};                ///< click point, pixels from the picture's top-left
    CursorMode mode = CursorMode::Auto;
    int version = 0;                   ///< bumps on every change of the picture
};

class RenderSettings {
public:
    RenderSettings();

    // --- Sky and ambient light ---
    /// The sky material (shader "Sky": "_SkyColor", "_HorizonColor", "_GroundColor").
    std::shared_ptr<Material> skybox;
    /// Selects one of the three built-in gradient skies (0, 1, 2; others are ignored).
    void SetSky(int index);
    /// One of the built-in gradient skies: 0 clear day, 1 warm evening, 2 overcast.
    static std::shared_ptr<Material> SkyPreset(int index);
    /// Ambient light added to every lit surface; taken from the sky when `ambientFromSky`.
    Color ambientColor{0.42f, 0.46f, 0.52f, 1.0f};
    float ambientIntensity = 0.7f;
    bool ambientFromSky = true;
    /// Ambient colour in effect (from the sky or ambientColor).
    Color EffectiveAmbient() const;

    // --- Quality ---
    /// Current level, 0 (low) .. 2 (high). Default 2.
    int QualityLevel() const { return quality_; }
    /// Sets the level (clamped to 0..2). With `applyExpensiveChanges` false, changes that cost
    /// (multisampling, shadow maps) wait for the next window resize or level change that forces them.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    const QualityPreset& Quality() const { return presets_[size_t(quality_)]; }
    const std::vector<QualityPreset>& QualityPresets() const { return presets_; }
    /// The presets to tune (a change shows from the next frame).
    std::vector<QualityPreset>& QualityPresets() { return presets_; }
    std::vector<std::string> QualityNames() const;
    /// Bumps when a change asks the renderer to rebuild its buffers.
    int ExpensiveVersion() const { return expensiveVersion_; }

    /// Share of the window the scene is drawn at (0.5..1), on top of the quality's own scale.
    float renderScale = 1.0f;

    // --- Screen ---
    /// Window size in pixels; 1280x720 when nothing is drawn.
    Vec2 screenSize{1280.0f, 720.0f};
    int screenWidth() const { return int(screenSize.x); }
    int screenHeight() const { return int(screenSize.y); }

    // --- Cursor ---
    const CursorState& cursor() const { return cursor_; }
    void SetCursorVisible(bool v) { cursor_.visible = v; }
    void SetCursorLock(CursorLockMode m) { cursor_.lockState = m; }
    /// Custom cursor picture with its hot spot; nullptr restores the system arrow.
    void SetCursor(std::shared_ptr<Texture> picture, Vec2 hotSpot, CursorMode mode = CursorMode::Auto);

private:
    std::vector<QualityPreset> presets_;
    int quality_ = 2;
    int expensiveVersion_ = 0;
    CursorState cursor_;
};

}  // namespace eng
