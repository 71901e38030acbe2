#pragma once
// The SDL window and its OpenGL ES 3 context, and the window's events. Internal to the renderer.

#include <functional>
#include <map>
#include <string>

#include "platform/render/renderer.h"

namespace eng {

class Input;

class Window {
public:
    ~Window();
    /// Opens a window (or an offscreen surface) with a GLES 3 context; false with `why` on failure.
    bool Open(const RendererOptions& o, std::string& why);
    void Close();
    bool IsOpen() const { return context_ != nullptr; }
    bool offscreen() const { return offscreen_; }
    void Swap();
    /// Drawable size in pixels.
    void DrawableSize(int& w, int& h) const;

    /// Pumps pending events into `input` and `pointer`; returns true when the window was closed.
    bool PumpEvents(Input* input, const std::function<void(const PointerEvent&)>& pointer);
    /// Feeds the held controller sticks into `input` (once per frame, after PumpEvents).
    void FeedControllers(Input* input);
    /// Shows the cursor state: visibility, lock and a hardware picture (false when the picture must be drawn by the game).
    bool ApplyCursor(const CursorState& c);

private:
    int TouchId(long long finger, bool release);
    void OnControllerAxis(int axis, float value);
    void OnControllerButton(int button, bool down, Input* input);
    void OpenController(int deviceIndex);
    void* window_ = nullptr;
    void* context_ = nullptr;
    void* cursor_ = nullptr;
    int cursorVersion_ = -1;
    bool offscreen_ = false;
    bool sdlVideo_ = false;
    std::map<long long, int> touchIds_;
    ControllerMapping mapping_;
    std::map<int, void*> controllers_;  // by SDL instance id
    float axes_[6] = {0, 0, 0, 0, 0, 0};  // left x, y, right x, y, triggers; -1..1
    bool leftWasHeld_ = false, rightWasHeld_ = false;
};

}  // namespace eng
