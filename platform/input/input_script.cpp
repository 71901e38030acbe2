/*
 * Parses timed text scripts into ScriptEvents and replays them frame by frame. ParseInputScript
 * strips comments and passes each remaining line to ParseLine, which checks it fully and carries
 * the last time forward; the first bad line rejects the whole script. ScriptPlayer then walks the
 * ordered list with next_. Keys, axes, joysticks, mouse motion and scroll go straight to Input,
 * while buttons, pointer, screenshots and dumps go through callbacks the owner has to set.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace eng {

namespace {
// A finite decimal number that uses the whole word ("nan", "inf" and "1e999" are refused).
bool ParseNumber(const std::string& s, double& out) {
    // stod throws on an empty word or an overflow and otherwise stops at the first character it
    // cannot use, so "1.5x" gives used = 3 of 4 and is refused.
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Bounds of the numbers a script may hold.
constexpr double kMaxScriptTime = 1e6;  // seconds
constexpr double kMaxPixels = 1e5;
constexpr double kMaxNotches = 1e3;

// Parses one line into `e`; returns an error text or empty.
std::string ParseLine(std::istringstream& in, double& lastTime, ScriptEvent& e) {
    // A line with a time but no verb leaves verb empty and ends in the "unknown event" branch.
    std::string t, verb;
    in >> t >> verb;
    double v = 0;
    bool relative = !t.empty() && t[0] == '+';
    // One leading '+' marks a time relative to the previous event, or to 0 for the first: "+0.5"
    // after an event at 2.0 gives 2.5. Negative values are refused, so a relative time cannot go
    // back.
    if (!ParseNumber(relative ? t.substr(1) : t, v) || v < 0) return "bad time '" + Excerpt(t, 40) + "'";
    e.time = relative ? lastTime + v : v;
    if (e.time > kMaxScriptTime)
        return "time " + Excerpt(t, 40) + " is past the longest run (" + std::to_string(int(kMaxScriptTime)) + " s)";
    // Equal times are allowed and keep their order in the file. BeginFrame relies on this ordering
    // to stop at the first event not yet due.
    if (e.time < lastTime) return "time goes back (events must be in order)";
    lastTime = e.time;

    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    // Gives an error text unless there are exactly n arguments. Each branch that indexes args
    // directly calls it first, since args[i] has no bounds check of its own.
    auto need = [&](size_t n) { return args.size() == n ? std::string{} : verb + " takes " + std::to_string(n) + " argument(s)"; };
    // A number within [-limit, limit].
    auto num = [&](size_t i, float& out, double limit) {
        // The range is tested as a double before narrowing, and out is left alone on failure.
        double d;
        if (!ParseNumber(args[i], d) || d < -limit || d > limit) return false;
        out = float(d);
        return true;
    };
    using K = ScriptEvent::Kind;
    if (verb == "key") {
        if (auto err = need(2); !err.empty()) return err;
        if (args[0] != "down" && args[0] != "up") return "key needs 'down' or 'up'";
        auto k = KeyFromName(args[1]);
        if (!k) return "unknown key '" + Excerpt(args[1], 40) + "'";
        e.kind = args[0] == "down" ? K::KeyDown : K::KeyUp;
        e.key = *k;
    } else if (verb == "axis") {
        if (auto err = need(2); !err.empty()) return err;
        e.kind = K::Axis;
        e.name = args[0];
        if (!num(1, e.value.x, 1)) return "bad axis value '" + Excerpt(args[1], 40) + "' (-1..1)";
    } else if (verb == "joystick") {
        if (auto err = need(3); !err.empty()) return err;
        e.kind = K::Joystick;
        e.name = args[0];
        if (!num(1, e.value.x, 1) || !num(2, e.value.y, 1)) return "bad joystick values (each -1..1)";
    } else if (verb == "button") {
        if (auto err = need(2); !err.empty()) return err;
        if (args[0] != "down" && args[0] != "up") return "button needs 'down' or 'up'";
        e.kind = args[0] == "down" ? K::ButtonDown : K::ButtonUp;
        // Arguments are split at white space, so an object path containing a space counts as extra
        // arguments and is refused by need(2).
        e.name = args[1];
    } else if (verb == "pointer") {
        if (auto err = need(3); !err.empty()) return err;
        if (args[0] != "down" && args[0] != "up" && args[0] != "move") return "pointer needs 'down', 'move' or 'up'";
        e.kind = K::Pointer;
        // The phase travels as text in name; Apply turns it back into a PointerPhase.
        e.name = args[0];
        if (!num(1, e.value.x, kMaxPixels) || !num(2, e.value.y, kMaxPixels)) return "bad pointer position";
    } else if (verb == "mouse") {
        if (auto err = need(2); !err.empty()) return err;
        e.kind = K::Mouse;
        if (!num(0, e.value.x, kMaxPixels) || !num(1, e.value.y, kMaxPixels)) return "bad mouse motion";
    } else if (verb == "scroll") {
        if (auto err = need(1); !err.empty()) return err;
        e.kind = K::Scroll;
        if (!num(0, e.value.x, kMaxNotches)) return "bad scroll notches";
    } else if (verb == "screenshot") {
        if (auto err = need(1); !err.empty()) return err;
        e.kind = K::Screenshot;
        e.name = args[0];
    } else if (verb == "dump") {
        if (auto err = need(1); !err.empty()) return err;
        e.kind = K::Dump;
        e.name = args[0];
    } else if (verb == "log") {
        e.kind = K::Log;
        // Log takes any number of words, even none. They are rejoined with single spaces, so runs
        // of spaces in the script collapse.
        for (size_t i = 0; i < args.size(); ++i) e.name += (i ? " " : "") + args[i];
    } else if (verb == "stop") {
        if (auto err = need(0); !err.empty()) return err;
        e.kind = K::Stop;
    } else {
        return "unknown event '" + Excerpt(verb, 40) + "'";
    }
    return {};
}
}  // namespace

std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& fileName, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    double lastTime = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the numbers in messages match the file.
        ++n;
        auto hash = line.find('#');
        // A '#' starts a comment anywhere in the line, even inside log text: "1 log a # b" logs
        // just "a".
        if (hash != std::string::npos) line.erase(hash);
        // '\r' counts as blank so that empty lines of a file with CRLF endings are skipped.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream in(line);
        ScriptEvent e;
        e.line = n;
        std::string why = ParseLine(in, lastTime, e);
        if (!why.empty()) {
            error = fileName + ":" + std::to_string(n) + ": " + why;
            return std::nullopt;
        }
        script.events.push_back(std::move(e));
    }
    return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(path, FileCaps::kInputScript, text, why)) {
        // A read failure has no line number; errors from parsing get one, with path as their file
        // name.
        error = path + ": " + why;
        return std::nullopt;
    }
    return ParseInputScript(text, path, error);
}

ScriptPlayer::ScriptPlayer(Runtime& rt, Input& input, InputScript script)
    : rt_(rt), input_(input), script_(std::move(script)) {}

// Plays every event that is due, so a long frame may apply several at once. The extra microsecond
// on the clock keeps an event from slipping a frame when its time and the frame's differ only by
// rounding.
void ScriptPlayer::BeginFrame(double) {
    // Events are applied before the input system reads them, so register the player first.
    const double now = rt_.time().realTime + 1e-6;
    while (next_ < script_.events.size() && script_.events[next_].time <= now) Apply(script_.events[next_++]);
}

void ScriptPlayer::Apply(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    switch (e.kind) {
        case K::KeyDown: input_.PressKey(e.key); break;
        case K::KeyUp: input_.ReleaseKey(e.key); break;
        case K::Axis: input_.SetVirtualAxis(e.name, e.value.x); break;
        case K::Joystick: input_.SetJoystick(e.name, e.value); break;
        case K::Mouse: input_.AddMouseMotion(e.value.x, e.value.y); break;
        case K::Scroll: input_.AddScroll(e.value.x); break;
        case K::ButtonDown:
        case K::ButtonUp:
            // Warns both when no handler is set and when the handler finds no such button;
            // playback goes on either way.
            if (!onButton || !onButton(e.name, e.kind == K::ButtonDown))
                Log::Warn("script", "line " + std::to_string(e.line) + ": no on-screen button '" + e.name + "'");
            break;
        case K::Pointer:
            // With no handler set, pointer events are dropped without a warning.
            if (onPointer) onPointer(e.value, e.name == "down" ? PointerPhase::Down : e.name == "up" ? PointerPhase::Up : PointerPhase::Move);
            break;
        case K::Screenshot:
            if (onScreenshot)
                onScreenshot(e.name);
            else
                Log::Warn("script", "line " + std::to_string(e.line) + ": screenshots need the renderer");
            break;
        case K::Dump:
            if (onDump)
                onDump(e.name);
            else
                Log::Warn("script", "line " + std::to_string(e.line) + ": scene dumps need the game's inspector");
            break;
        case K::Log: Log::Write(e.name); break;
        // This only asks the runtime to quit: the loop in BeginFrame does not test for it, so
        // events already due after the stop are still applied.
        case K::Stop: rt_.Quit(); break;
    }
}

}  // namespace eng
