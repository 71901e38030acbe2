/*
 * Turns input fed between frames into state that stays steady while a frame runs. Key events wait
 * in a queue and mouse and scroll motion add up until BeginFrame applies them, then updates the
 * smoothed keyboard axes from the keys now held. Virtual axes and joysticks skip this step: a
 * value set there is readable at once and stays until replaced or cleared. The observer is told at
 * feeding time, before the frame sees the event.
 */
#include "platform/input/input.h"

#include <cmath>

namespace eng {

Input::Input()
    : held_(size_t(Key::Count), false), down_(size_t(Key::Count), false), up_(size_t(Key::Count), false) {
    // Negative keys come first, then positive, matching the member order of SmoothAxis.
    axes_["Horizontal"] = {{Key::LeftArrow, Key::A}, {Key::RightArrow, Key::D}};
    axes_["Vertical"] = {{Key::DownArrow, Key::S}, {Key::UpArrow, Key::W}};
}

bool Input::GetKey(Key k) const { return held_[size_t(k)]; }
bool Input::GetKeyDown(Key k) const { return down_[size_t(k)]; }
bool Input::GetKeyUp(Key k) const { return up_[size_t(k)]; }

bool Input::AnyKey() const {
    for (size_t i = 1; i < held_.size(); ++i)
        if (held_[i]) return true;
    return false;
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * mouseScale;
    if (name == "Mouse Y") return mouseDelta_.y * mouseScale;
    if (name == "Mouse ScrollWheel") return scroll_ * scrollScale;
    auto v = virtualAxes_.find(name);
    // A virtual axis at zero gives way to the keyboard axis of the same name.
    if (v != virtualAxes_.end() && v->second != 0.0f) return v->second;
    auto a = axes_.find(name);
    return a == axes_.end() ? 0.0f : a->second.value;
}

float Input::GetAxisRaw(std::string_view name) const {
    auto v = virtualAxes_.find(name);
    if (v != virtualAxes_.end() && v->second != 0.0f) return v->second;
    auto a = axes_.find(name);
    if (a != axes_.end()) return a->second.raw;
    // Mouse and scroll names have no entry in axes_, so they get their value from GetAxis.
    return GetAxis(name);
}

Vec2 Input::Joystick(std::string_view name) const {
    auto it = joysticks_.find(name);
    return it == joysticks_.end() ? Vec2(0) : it->second;
}

void Input::PressKey(Key k) {
    if (k == Key::None) return;
    queued_.push_back({k, true});
    if (observer_) observer_->OnKey(k, true);
}
void Input::ReleaseKey(Key k) {
    if (k == Key::None) return;
    queued_.push_back({k, false});
    if (observer_) observer_->OnKey(k, false);
}

void Input::SetVirtualAxis(const std::string& name, float value) { virtualAxes_[name] = Clamp(value, -1.0f, 1.0f); }

void Input::AddMouseMotion(float dx, float dy) {
    pendingMouse_ += Vec2(dx, dy);
    if (observer_) observer_->OnMouseMotion({dx, dy});
}
void Input::AddScroll(float notches) {
    pendingScroll_ += notches;
    if (observer_) observer_->OnScroll(notches);
}

void Input::SetJoystick(const std::string& name, Vec2 value) {
    joysticks_[name] = Vec2(Clamp(value.x, -1.0f, 1.0f), Clamp(value.y, -1.0f, 1.0f));
}

void Input::ReleaseAll() {
    // Releases go through the queue, so GetKeyUp reports them after the next BeginFrame.
    for (size_t i = 0; i < held_.size(); ++i)
        if (held_[i]) queued_.push_back({Key(i), false});
    virtualAxes_.clear();
}

void Input::UpdateAxis(SmoothAxis& a, float dt) {
    float target = 0;
    for (Key k : a.positive)
        if (held_[size_t(k)]) target += 1;
    for (Key k : a.negative)
        if (held_[size_t(k)]) target -= 1;
    // Both keys of one side add up to 2 and count as 1; opposite keys cancel to 0.
    target = Clamp(target, -1.0f, 1.0f);
    a.raw = target;
    // With value 0.6, target -1, sensitivity 3 and dt 0.02, value drops to 0 and ends at -0.06,
    // not 0.54.
    if (target != 0 && a.value != 0 && Sign(target) != Sign(a.value)) a.value = 0;  // snap through zero
    float rate = target == 0 ? gravity : sensitivity;
    a.value = MoveToward(a.value, target, rate * dt);
}

void Input::BeginFrame(double dt) {
    std::fill(down_.begin(), down_.end(), false);
    std::fill(up_.begin(), up_.end(), false);
    for (const KeyEvent& e : queued_) {
        size_t i = size_t(e.key);
        // Repeated downs of a held key are ignored. A press and release in one batch set both
        // down_ and up_ while held_ ends false, so a quick tap is still seen by GetKeyDown.
        if (e.down && !held_[i]) {
            held_[i] = true;
            down_[i] = true;
        } else if (!e.down && held_[i]) {
            held_[i] = false;
            up_[i] = true;
        }
    }
    queued_.clear();
    for (auto& [name, axis] : axes_) UpdateAxis(axis, float(dt));
    mouseDelta_ = pendingMouse_;
    pendingMouse_ = Vec2(0);
    scroll_ = pendingScroll_;
    pendingScroll_ = 0;
}

}  // namespace eng
