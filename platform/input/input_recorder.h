#pragma once
// Records a play session as an input script (docs/input-script.md): keys, mouse motion, the
// scroll wheel and the mouse pointer, stamped with the time of the frame that sees them.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_script.h"

namespace eng {

class InputRecorder : public RuntimeSystem, public InputObserver {
public:
    /// Starts writing `path`; Ok() is false (and a line logged) when it cannot be created.
    InputRecorder(Runtime& rt, Input& input, const std::string& path);
    /// Writes the closing "stop" and the file.
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    bool Ok() const { return file_ != nullptr; }
    /// Writes the closing "stop" and closes the file; false when some of it could not be written.
    bool Finish();

    /// The mouse pointer on the screen (pixels, origin bottom-left); moves count only while pressed.
    void OnPointer(Vec2 position, PointerPhase phase);
    void OnKey(Key k, bool down) override;
    void OnMouseMotion(Vec2 delta) override;
    void OnScroll(float notches) override;

    /// Writes what was fed since the last frame, at this frame's time. Add after the window's system.
    void BeginFrame(double dt) override;

private:
    Runtime& rt_;
    Input& input_;
    FILE* file_ = nullptr;
    std::vector<std::string> pending_;
    Vec2 motion_{0.0f};
    float scroll_ = 0;
    bool pointerDown_ = false;
    bool moved_ = false;
    bool finishedOk_ = false;
    Vec2 lastMove_{0.0f};
};

}  // namespace eng
