#pragma once
// Input scripts: a plain text list of timed events that plays the game headless.
// The format is described in docs/input-script.md.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace eng {

class Input;

enum class PointerPhase { Down, Move, Up };

struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, Axis, Joystick, ButtonDown, ButtonUp, Pointer, Mouse, Scroll, Screenshot, Dump, Log, Stop };
    double time = 0;  ///< seconds since start
    Kind kind = Kind::Stop;
    Key key = Key::None;
    std::string name;  ///< axis, joystick, button path, file or log text
    Vec2 value{0};     ///< axis value in x, joystick x/y, mouse motion, pointer position
    int line = 0;      ///< line in the script, for messages
};

struct InputScript {
    std::vector<ScriptEvent> events;  ///< sorted by time, stable for equal times
};

/// Parses a script; on error returns nullopt and sets `error` to "file:line: reason".
std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& fileName, std::string& error);
std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error);

/// Plays a script into the input system at the start of each frame.
class ScriptPlayer : public RuntimeSystem {
public:
    ScriptPlayer(Runtime& rt, Input& input, InputScript script);

    /// On-screen button press (down) or release by object path; false when no such button.
    std::function<bool(const std::string& path, bool down)> onButton;
    /// Pointer down, move or up at a screen position (pixels, origin bottom-left); id 0.
    std::function<void(Vec2 pos, PointerPhase phase)> onPointer;
    /// Screenshot request to a PNG file.
    std::function<void(const std::string& file)> onScreenshot;
    /// Scene inspector request: the scene as JSON to a file.
    std::function<void(const std::string& file)> onDump;

    void BeginFrame(double dt) override;
    bool Finished() const { return next_ >= script_.events.size(); }

private:
    void Apply(const ScriptEvent& e);
    Runtime& rt_;
    Input& input_;
    InputScript script_;
    size_t next_ = 0;
};

}  // namespace eng
