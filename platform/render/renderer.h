#pragma once
// The renderer: a window (or an offscreen surface) with an OpenGL ES 3 context that
// draws the scene's mesh renderers, lights, lines and sky through the main camera,
// then the queued screen-space quads, and presents. It also pumps the window's
// events into Input (keys, mouse) and to a pointer listener (mouse and touch).
//
// With no GL at all (no display, no EGL) Open() fails, one line goes to the log and
// every frame step does nothing, so the game runs on unchanged.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/core/runtime.h"
#include "platform/render/draw2d.h"
#include "platform/render/render_settings.h"

namespace eng {

class Input;

/// How a game controller plays: its sticks as named axes or an on-screen joystick's name,
/// its buttons as keys (SDL's button names: "a", "b", "x", "y", "leftshoulder", "start", ...).
struct ControllerMapping {
    std::string leftStickX = "Horizontal";  ///< virtual axis fed by the left stick
    std::string leftStickY = "Vertical";
    /// Right stick: an on-screen joystick by this name; empty turns the camera ("Mouse X"/"Mouse Y").
    std::string rightStickJoystick;
    float rightStickMouseScale = 12.0f;  ///< mouse units per frame at full tilt
    float deadZone = 0.15f;              ///< stick travel ignored around the centre, 0..1
    std::vector<std::pair<std::string, Key>> buttons = {
        {"a", Key::Space}, {"b", Key::E}, {"x", Key::Q}, {"y", Key::R}, {"start", Key::Escape}};
};

struct RendererOptions {
    int width = 1280;   ///< pixels
    int height = 720;   ///< pixels
    bool fullscreen = false;
    /// No window: an offscreen surface (SDL "offscreen" driver) for screenshots and tests.
    bool headless = false;
    bool vsync = true;
    /// Headless runs that only want pictures: a frame is drawn only when a screenshot is pending
    /// for it (RequestScreenshot before the frame, or an input script's screenshot event).
    bool drawOnlyForScreenshots = false;
    std::string title = "Santiye";
    ControllerMapping controller;
};

/// A pointer going down, moving or going up. Mouse is id 0 (left button); touches are 1 and up.
struct PointerEvent {
    enum class Phase { Down, Move, Up };
    int id = 0;
    Vec2 position{0.0f};  ///< pixels, origin bottom-left
    Phase phase = Phase::Down;
};

/// Time spent in the last frames, milliseconds.
struct FrameStats {
    double drawMs = 0;   ///< scene + overlay, CPU side including the GL calls
    double frameMs = 0;  ///< from one present to the next
    int drawCalls = 0;
    long framesDrawn = 0;  ///< since the renderer opened
    size_t textureBytes = 0;  ///< live textures with their mipmaps
    size_t meshBytes = 0;     ///< vertex and index buffers of the meshes and models drawn so far
};

class Renderer : public RuntimeSystem {
public:
    /// Joins `rt`: registers itself as a system and as a service, with its RenderSettings.
    /// Make it before adding Input to `rt`, so that window events reach Input in the same frame.
    explicit Renderer(Runtime& rt);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Opens the window or offscreen surface; false (logged once) when no GL context can be made.
    bool Open(const RendererOptions& options);
    /// Why the last Open() failed; empty after a success.
    const std::string& OpenError() const { return openError_; }
    /// True when a GL context is live and frames are drawn.
    bool IsOpen() const;
    /// True when this frame is being drawn (open, and wanted under drawOnlyForScreenshots).
    bool DrawsThisFrame() const { return drawing_; }
    /// Closes the window; later frames draw nothing.
    void Close();

    RenderSettings& settings() { return settings_; }
    /// Screen-space quads for this frame (user interface, immediate-mode drawing).
    DrawList2D& overlay() { return overlay_; }
    /// Drawable size in pixels (the window, or the requested size when closed).
    int width() const;
    int height() const;

    /// Keys, mouse and game controllers of the window go to `input` (nullptr: nowhere).
    void SetInput(Input* input) { input_ = input; }
    /// Receives mouse and touch pointers of the window.
    std::function<void(const PointerEvent&)> onPointer;
    /// True once the window was asked to close (the runtime is asked to quit too).
    bool CloseRequested() const { return closeRequested_; }

    /// Writes the next presented frame to a PNG file (taken in AfterGui).
    void RequestScreenshot(const std::string& path);
    /// Screenshots that could not be written (a full disk, a folder that is not there).
    int FailedScreenshots() const { return failedScreenshots_; }
    /// Reads the last drawn frame back: RGBA, top row first; false when nothing is drawn.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the last drawn frame to a PNG at once; false when nothing is drawn or the file fails.
    bool SaveScreenshot(const std::string& path);

    const FrameStats& stats() const { return stats_; }

    void BeginFrame(double dt) override;
    void Draw() override;
    void AfterGui() override;

private:
    std::string openError_;
    struct Impl;  // window, GL passes and targets
    Runtime& rt_;
    RenderSettings settings_;
    DrawList2D overlay_;
    Input* input_ = nullptr;
    bool closeRequested_ = false;
    bool drawing_ = false;
    std::vector<std::string> pendingShots_;
    int failedScreenshots_ = 0;
    FrameStats stats_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
