#pragma once
// Keys held, pressed and released this frame; named axes; on-screen joysticks by name.
// Backends (SDL, input scripts, on-screen controls) feed it between frames; the game
// reads it during the frame.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/keys.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace eng {

/// Sees what the backends feed into Input (for recording a session).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void OnKey(Key k, bool down) = 0;
    virtual void OnMouseMotion(Vec2 delta) = 0;
    virtual void OnScroll(float notches) = 0;
};

class Input : public RuntimeSystem {
public:
    Input();

    // --- What the game reads ---
    /// Held this frame.
    bool GetKey(Key k) const;
    /// Went down in this frame.
    bool GetKeyDown(Key k) const;
    /// Went up in this frame.
    bool GetKeyUp(Key k) const;
    bool AnyKey() const;
    /// Named axis: "Vertical", "Horizontal" (-1..1, smoothed), "Mouse X", "Mouse Y",
    /// "Mouse ScrollWheel" (this frame's motion); unknown names read 0.
    float GetAxis(std::string_view name) const;
    /// Keyboard axes without smoothing (-1, 0 or 1), on-screen values as they are.
    float GetAxisRaw(std::string_view name) const;
    /// On-screen joystick by name: x horizontal, y vertical, each -1..1; 0 when absent.
    Vec2 Joystick(std::string_view name) const;
    /// Pointer position in pixels (origin bottom-left).
    Vec2 MousePosition() const { return mousePosition_; }

    // --- What backends feed ---
    void PressKey(Key k);
    void ReleaseKey(Key k);
    /// On-screen pedals and steering: while non-zero this value is the axis.
    void SetVirtualAxis(const std::string& name, float value);
    void AddMouseMotion(float dx, float dy);
    /// Scroll wheel notches (positive away from the player).
    void AddScroll(float notches);
    void SetMousePosition(Vec2 p) { mousePosition_ = p; }
    void SetJoystick(const std::string& name, Vec2 value);
    /// Releases every key and resets axes (focus lost).
    void ReleaseAll();
    /// Tells `observer` (nullptr: nobody) of every key, mouse motion and scroll fed from now on.
    void SetObserver(InputObserver* observer) { observer_ = observer; }

    void BeginFrame(double dt) override;

    /// Keyboard axis response, units per second (the feel players expect).
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    /// Mouse motion per pixel and scroll per notch as axis units.
    float mouseScale = 0.1f;
    float scrollScale = 0.1f;

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct SmoothAxis {
        std::vector<Key> negative, positive;
        float value = 0;
        float raw = 0;
    };
    void UpdateAxis(SmoothAxis& a, float dt);

    std::vector<KeyEvent> queued_;
    std::vector<bool> held_, down_, up_;
    std::map<std::string, SmoothAxis, std::less<>> axes_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::map<std::string, Vec2, std::less<>> joysticks_;
    Vec2 pendingMouse_{0}, mouseDelta_{0};
    float pendingScroll_ = 0, scroll_ = 0;
    Vec2 mousePosition_{0};
    InputObserver* observer_ = nullptr;
};

}  // namespace eng
