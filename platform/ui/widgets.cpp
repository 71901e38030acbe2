/*
 * Turns pointer events on the interface's controls into calls on scene components and into values
 * for Input. Press, drag and release change a control's state. A click or a changed value then
 * goes through InvokeCalls, which finds the bound component and operation by name, while steering
 * controls write to Input in Feed or report an axis through AxisValue. UiControl keeps the
 * pressed_ flag that those two read, so overrides of PointerDown and PointerUp call the base
 * first. Keyed texts and lists are refilled from the shared string table when its version moves.
 */
#include "platform/ui/widgets.h"

#include <cmath>
#include <set>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/strings.h"

namespace eng {

// --- Bound calls ---

void UiCall::Bind(FieldVisitor& f) {
    // A call carries one fixed argument of each type; which of them is used depends on the kind of
    // operation PlainCall finds.
    ENG_FIELD(f, target);
    ENG_FIELD(f, component);
    ENG_FIELD(f, operation);
    ENG_FIELD(f, intArgument);
    ENG_FIELD(f, floatArgument);
    ENG_FIELD(f, stringArgument);
    ENG_FIELD(f, boolArgument);
}

namespace {

void WarnOnce(const std::string& message) {
    static std::set<std::string> said;
    // insert reports true only for a message not seen before. Without this, a wrong axis name in
    // JoystickButton would log on each frame the button is held.
    if (said.insert(message).second) Log::Warn("ui", message);
}

/// Finds the component of each call and runs `run(component)` inside the runtime's guard.
template <class Run>
void ForEachCall(std::vector<UiCall>& calls, const char* owner, Run run) {
    // A call that can't be made is reported and skipped; the ones after it still run.
    for (UiCall& call : calls) {
        GameObject* target = call.target.TryGet();
        if (!target) {
            WarnOnce(std::string(owner) + ": the target of '" + call.operation + "' is missing");
            continue;
        }
        // Handled ahead of the component search. It uses the call's fixed argument even for events
        // that carry a value, so a toggle bound to SetActive does not pass on its own state.
        if (call.component == "GameObject") {
            // The object itself: show or hide a panel from a button.
            if (call.operation == "SetActive")
                target->SetActive(call.boolArgument);
            else
                WarnOnce(std::string(owner) + ": an object has only the operation 'SetActive', not '" + call.operation + "'");
            continue;
        }
        // The loop doesn't stop at a match: of several components with the same type name, the
        // last one not being removed is taken.
        Component* comp = nullptr;
        for (auto& c : target->components())
            if (!c->IsRemoving() && call.component == c->TypeName()) comp = c.get();
        if (!comp) {
            WarnOnce(std::string(owner) + ": '" + target->name + "' has no component " + call.component);
            continue;
        }
        // false means that no operation was found; it says nothing about how the operation went.
        if (!run(*comp, call))
            WarnOnce(std::string(owner) + ": " + call.component + " has no operation '" + call.operation + "'");
    }
}

// Runs fn through the runtime's guard, or directly when the object belongs to no runtime. An empty
// fn gives false, which ForEachCall reports as a missing operation.
template <class Fn>
bool Guarded(Component& c, const Fn& fn) {
    if (!fn) return false;
    if (Runtime* rt = c.gameObject().runtime())
        rt->Guard(c, "button", fn);
    else
        fn();
    return true;
}

}  // namespace

/// The operation a plain event calls: one without an argument, else one of the call's fixed arguments.
static Operation PlainCall(Component& c, const UiCall& call) {
    // The first kind found wins, so an operation without an argument hides others of the same
    // name. The argument is copied into the returned function.
    if (Operation op = FindOperation(c, call.operation)) return op;
    if (IntOperation op = FindIntOperation(c, call.operation)) return [op, v = call.intArgument] { op(v); };
    if (FloatOperation op = FindFloatOperation(c, call.operation)) return [op, v = call.floatArgument] { op(v); };
    if (StringOperation op = FindStringOperation(c, call.operation)) return [op, v = call.stringArgument] { op(v); };
    if (BoolOperation op = FindBoolOperation(c, call.operation)) return [op, v = call.boolArgument] { op(v); };
    return {};
}

// For events without a value, such as clicks: the argument comes from the call itself.
void InvokeCalls(std::vector<UiCall>& calls, const char* owner) {
    ForEachCall(calls, owner, [](Component& c, UiCall& call) { return Guarded(c, PlainCall(c, call)); });
}

// For a slider's value. The call's fixed arguments are ignored, and an operation that takes
// another type counts as missing.
void InvokeCalls(std::vector<UiCall>& calls, const char* owner, float value) {
    ForEachCall(calls, owner, [value](Component& c, UiCall& call) {
        FloatOperation op = FindFloatOperation(c, call.operation);
        // An operation without an argument reads its control itself (the settings screen's switches).
        return Guarded(c, op ? Operation([&] { op(value); }) : FindOperation(c, call.operation));
    });
}

// For a drop-down's index. The type of the value picks the overload, so a float operation is not
// tried here.
void InvokeCalls(std::vector<UiCall>& calls, const char* owner, int value) {
    ForEachCall(calls, owner, [value](Component& c, UiCall& call) {
        IntOperation op = FindIntOperation(c, call.operation);
        // An operation without an argument reads its control itself (the settings screen's switches).
        return Guarded(c, op ? Operation([&] { op(value); }) : FindOperation(c, call.operation));
    });
}

// For a toggle's state, by the same rule: a bool operation first, then one without an argument.
void InvokeCalls(std::vector<UiCall>& calls, const char* owner, bool value) {
    ForEachCall(calls, owner, [value](Component& c, UiCall& call) {
        BoolOperation op = FindBoolOperation(c, call.operation);
        // An operation without an argument reads its control itself (the settings screen's switches).
        return Guarded(c, op ? Operation([&] { op(value); }) : FindOperation(c, call.operation));
    });
}

// --- Pictures and texts ---

void Image::Bind(FieldVisitor& f) {
    ENG_FIELD(f, color);
    ENG_FIELD(f, texture);
    ENG_FIELD(f, material);
    ENG_FIELD(f, raycastTarget);
    ENG_FIELD(f, cornerRadius);
    ENG_FIELD(f, outline);
}

void Icon::Bind(FieldVisitor& f) { ENG_FIELD(f, icon); }

namespace {
// The order must match the values of TextAnchor, since names are found by casting the enum to an
// index.
constexpr const char* kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

// Has no range check, so the value must be 0 to 8; 4 gives MiddleCenter.
const char* TextAnchorName(TextAnchor a) { return kAnchorNames[int(a)]; }

// Needs an exact match, letter case included. On failure out is left alone, and Text::Bind relies
// on that to keep the old alignment.
bool TextAnchorFromName(const std::string& name, TextAnchor& out) {
    for (int i = 0; i < 9; ++i)
        if (name == kAnchorNames[i]) {
            out = TextAnchor(i);
            return true;
        }
    return false;
}

void Text::Bind(FieldVisitor& f) {
    ENG_FIELD(f, text);
    ENG_FIELD(f, key);
    ENG_FIELD(f, textIsKey);
    ENG_FIELD(f, fontSize);
    ENG_FIELD(f, color);
    // The alignment passes through the visitor as a name. If the visitor leaves the name alone,
    // converting it back gives the same value.
    std::string alignmentName = TextAnchorName(alignment);
    f.Field("alignment", alignmentName);
    if (!TextAnchorFromName(alignmentName, alignment))
        Log::Warn("ui", "unknown text alignment '" + alignmentName + "', kept " + TextAnchorName(alignment));
    ENG_FIELD(f, bold);
    ENG_FIELD(f, raycastTarget);
}

bool Text::Relabel() {
    Strings& strings = Strings::Global();
    if (key.empty() || labelVersion_ == strings.Version()) return false;
    // Noted even when the table turns out to be empty, so the next attempt comes only with a new
    // version.
    labelVersion_ = strings.Version();
    if (strings.Count() == 0) return false;  // no table: the scene's own text stays
    text = strings.Get(key);
    return true;
}

// With textIsKey the text itself is the key: it is looked up on each call and stays as it is,
// whereas Relabel overwrites text from key.
std::string Text::Shown() const {
    if (!textIsKey || text.empty() || Strings::Global().Count() == 0) return text;
    return Strings::Global().Get(text);
}

// --- Controls ---

void UiControl::PointerDown(Vec2, const UiBox&) { pressed_ = true; }

void UiControl::BindControl(FieldVisitor& f) {
    ENG_FIELD(f, interactable);
    ENG_FIELD(f, showKeys);
    ENG_FIELD(f, showKeysActive);
}

bool UiControl::InputHolds(const Input& input) const {
    // The loop would find an empty list fully held, so a control without keys must be ruled out
    // first.
    if (showKeys.empty() || !showKeysActive) return false;
    // All the keys must be down together, as in a chord; one of them missing is enough for false.
    for (Key k : showKeys)
        if (!input.GetKey(k)) return false;
    return true;
}
void UiControl::PointerUp(bool) { pressed_ = false; }

void StartCalls::Bind(FieldVisitor& f) { ENG_FIELD(f, onStart); }

void StartCalls::OnStart() { InvokeCalls(onStart, "StartCalls"); }

void Button::Bind(FieldVisitor& f) {
    BindControl(f);
    ENG_FIELD(f, onPress);
    ENG_FIELD(f, onRelease);
    ENG_FIELD(f, onClick);
    ENG_FIELD(f, pressedTint);
}

void Button::PointerDown(Vec2 p, const UiBox& box) {
    UiControl::PointerDown(p, box);
    InvokeCalls(onPress, gameObject().name.c_str());
}

// onRelease runs on each release, inside or not, and before onClick. Sliding off the button before
// letting go avoids the click but not the release.
void Button::PointerUp(bool inside) {
    UiControl::PointerUp(inside);
    InvokeCalls(onRelease, gameObject().name.c_str());
    if (inside) InvokeCalls(onClick, gameObject().name.c_str());
}

void Slider::Bind(FieldVisitor& f) {
    ENG_FIELD(f, interactable);
    ENG_FIELD(f, minValue);
    ENG_FIELD(f, maxValue);
    ENG_FIELD(f, value);
    ENG_FIELD(f, wholeNumbers);
    ENG_FIELD(f, onValueChanged);
    ENG_FIELD(f, fillColor);
    ENG_FIELD(f, handleColor);
}

void Slider::SetValueWithoutNotify(float v) {
    // The ends may be given the wrong way round: with minValue 10 and maxValue 0, a value of 12
    // becomes 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    // std::round takes halves away from zero, so 2.5 becomes 3.
    value = wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compares what was stored after clamping and rounding, so a drag within one whole number, or
    // past an end already reached, calls nothing.
    if (value != before) InvokeCalls(onValueChanged, gameObject().name.c_str(), value);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work, as both differences change sign: 2.5
    // between 10 and 0 gives -7.5 / -10 = 0.75.
    return maxValue == minValue ? 0.0f : Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::PointerDown(Vec2 p, const UiBox& box) {
    UiControl::PointerDown(p, box);
    // A press counts as a drag to that point, so the value jumps there at once.
    PointerDrag(p, box);
}

void Slider::PointerDrag(Vec2 p, const UiBox& box) {
    // Protects the division below.
    if (box.width <= 0) return;
    // With x = 100 and width = 200, a pointer at 150 is a quarter of the way, which is 2 on a
    // range of 0 to 8. Past either edge the value stays at that end.
    SetValue(Lerp(minValue, maxValue, Clamp01((p.x - box.x) / box.width)));
}

void Toggle::Bind(FieldVisitor& f) {
    ENG_FIELD(f, interactable);
    ENG_FIELD(f, isOn);
    ENG_FIELD(f, onValueChanged);
    ENG_FIELD(f, checkColor);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored before the calls run, because an operation without an argument reads the new state
    // from the toggle itself.
    isOn = on;
    InvokeCalls(onValueChanged, gameObject().name.c_str(), isOn);
}

void Toggle::PointerUp(bool inside) {
    UiControl::PointerUp(inside);
    // Switches on release, not on press, so letting go outside leaves the toggle as it was.
    if (inside) SetIsOn(!isOn);
}

void Dropdown::Bind(FieldVisitor& f) {
    ENG_FIELD(f, interactable);
    ENG_FIELD(f, options);
    ENG_FIELD(f, optionKeys);
    ENG_FIELD(f, value);
    ENG_FIELD(f, onValueChanged);
    ENG_FIELD(f, fontSize);
}

bool Dropdown::Relabel() {
    Strings& strings = Strings::Global();
    if (optionKeys.empty() || labelVersion_ == strings.Version()) return false;
    labelVersion_ = strings.Version();
    if (strings.Count() == 0) return false;
    options.clear();
    for (auto& k : optionKeys) options.push_back(strings.Get(k));
    // The new list may be shorter, so the index is brought back into range. No calls run, as
    // nobody chose another option.
    SetValueWithoutNotify(value);
    return true;
}

void Dropdown::SetValueWithoutNotify(int index) {
    // An empty list gives 0, since there is no last index to clamp to; a value of 0 is therefore
    // no proof that an option exists.
    value = options.empty() ? 0 : ClampInt(index, 0, int(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    int before = value;
    SetValueWithoutNotify(index);
    if (value != before) InvokeCalls(onValueChanged, gameObject().name.c_str(), value);
}

UiBox Dropdown::OptionBox(const UiBox& box, int i) const {
    // y grows upwards, so the options hang below the box: with y = 100 and height = 30, option 0
    // starts at 70 and option 1 at 40.
    return {box.x, box.y - box.height * float(i + 1), box.width, box.height};
}

void Dropdown::PointerDown(Vec2 p, const UiBox& box) {
    UiControl::PointerDown(p, box);
    // -1 stands for no option. The press only notes the option under it; PointerUp makes the
    // choice.
    pendingOption_ = -1;
    if (!expanded_) return;
    for (int i = 0; i < int(options.size()); ++i)
        if (OptionBox(box, i).Contains(p)) pendingOption_ = i;
}

void Dropdown::PointerUp(bool inside) {
    UiControl::PointerUp(inside);
    // One press and release opens the list, the next closes it. When closing, inside doesn't
    // matter, because the options lie outside the control's own box.
    if (expanded_) {
        // Closed before SetValue, so the calls it runs already find the list shut.
        expanded_ = false;
        if (pendingOption_ >= 0) SetValue(pendingOption_);
    } else if (inside) {
        expanded_ = true;
    }
    pendingOption_ = -1;
}

void Joystick::Bind(FieldVisitor& f) {
    ENG_FIELD(f, interactable);
    ENG_FIELD(f, joystickName);
    ENG_FIELD(f, handleRange);
    ENG_FIELD(f, handleColor);
    ENG_FIELD(f, showKeysActive);
    ENG_FIELD(f, keysRight);
    ENG_FIELD(f, keysLeft);
    ENG_FIELD(f, keysUp);
    ENG_FIELD(f, keysDown);
}

namespace {
// True when all the keys are down. An empty list is never held; otherwise a direction without keys
// would always push.
bool ChordHeld(const Input& input, const std::vector<Key>& keys) {
    if (keys.empty()) return false;
    for (Key k : keys)
        if (!input.GetKey(k)) return false;
    return true;
}
}  // namespace

void Joystick::PointerDown(Vec2 p, const UiBox& box) {
    UiControl::PointerDown(p, box);
    PointerDrag(p, box);
}

void Joystick::PointerDrag(Vec2 p, const UiBox& box) {
    // Full deflection lies at half the shorter side times handleRange. The lower limit keeps a box
    // without size from dividing by zero.
    float radius = std::max(1e-3f, std::min(box.width, box.height) * 0.5f * handleRange);
    Vec2 v = (p - box.center()) / radius;
    float len = glm::length(v);
    // Shortens the stick to length 1 but keeps its direction. With a radius of 50, a pointer 25 to
    // the right gives 0.5, and one 100 to the right gives 1.
    value_ = len > 1.0f ? v / len : v;
}

void Joystick::PointerUp(bool inside) {
    UiControl::PointerUp(inside);
    // Input learns of this in the next Feed, which sees that value_ differs from fed_.
    value_ = Vec2(0.0f);
}

void Joystick::Feed(Input& input, float) {
    // Writes on each frame while held and once more after release to send the 0. Then it stays
    // quiet, so that others can drive the same name.
    if (!joystickName.empty() && (pressed_ || value_ != fed_)) {
        input.SetJoystick(joystickName, value_);
        fed_ = value_;
    }
    if (pressed_) return;
    // Read after its own write: a gamepad or a script on the same name, then the keys.
    Vec2 v = joystickName.empty() ? Vec2(0.0f) : input.Joystick(joystickName);
    if (showKeysActive) {
        // Opposite directions held together cancel to 0, and the value read from Input then
        // stands.
        const float x = float(ChordHeld(input, keysRight)) - float(ChordHeld(input, keysLeft));
        const float y = float(ChordHeld(input, keysUp)) - float(ChordHeld(input, keysDown));
        if (x != 0.0f) v.x = x;
        if (y != 0.0f) v.y = y;
    }
    const float len = glm::length(v);
    // Up and right together give (1, 1), of length 1.41, which becomes (0.71, 0.71). The keys
    // change only shown_; they are not written to Input.
    shown_ = len > 1.0f ? v / len : v;
}

void AxisButton::Bind(FieldVisitor& f) {
    BindControl(f);
    ENG_FIELD(f, axisName);
    ENG_FIELD(f, value);
}

bool AxisButton::InputHolds(const Input& input) const {
    const float raw = axisName.empty() ? 0.0f : input.GetAxisRaw(axisName);
    // True once the axis is at least half way in this button's direction, whatever the size of
    // value. For value -1, a raw -0.6 gives 0.6 >= 0.5, while +0.6 gives -0.6 and fails.
    if (value != 0.0f && raw * value >= 0.5f * std::abs(value)) return true;
    return UiControl::InputHolds(input);
}

bool AxisButton::AxisValue(std::string& axis, float& v) const {
    axis = axisName;
    v = pressed_ ? value : 0.0f;
    // Reports the axis even at 0, because UiSystem::FeedControls needs that 0 to let the axis go
    // after a release.
    return !axisName.empty();
}

void JoystickButton::Bind(FieldVisitor& f) {
    BindControl(f);
    ENG_FIELD(f, joystickName);
    ENG_FIELD(f, axis);
    ENG_FIELD(f, value);
}

bool JoystickButton::InputHolds(const Input& input) const {
    if (!joystickName.empty() && value != 0.0f) {
        const Vec2 stick = input.Joystick(joystickName);
        const float along = axis == "y" ? stick.y : stick.x;
        // The same half-way test as in AxisButton, on one component of the stick.
        if (along * value >= 0.5f * std::abs(value)) return true;
    }
    return UiControl::InputHolds(input);
}

void JoystickButton::Feed(Input& input, float) {
    if (pressed_) Write(input, value);
}

// Hidden while held, the control gets no more frames: the axis goes back to 0 here.
void JoystickButton::PointerUp(bool inside) {
    UiControl::PointerUp(inside);
    // Without a write of its own there is nothing to take back, and a 0 would disturb another
    // feeder of the same stick.
    if (!fedHeld_) return;
    if (Input* input = gameObject().runtime() ? gameObject().runtime()->TryGet<Input>() : nullptr) Write(*input, 0.0f);
    fedHeld_ = false;
}

void JoystickButton::Write(Input& input, float v) {
    if (joystickName.empty()) return;
    if (axis != "x" && axis != "y") {
        WarnOnce("JoystickButton: axis '" + axis + "' is neither \"x\" nor \"y\"");
        return;
    }
    // Reads the whole stick and changes one component, so that buttons for x and y can share it:
    // (0, 1) with -1 on x becomes (-1, 1).
    Vec2 stick = input.Joystick(joystickName);
    (axis == "x" ? stick.x : stick.y) = v;
    input.SetJoystick(joystickName, stick);
    // Remembers whether a value other than 0 is standing in Input, which PointerUp must then
    // clear.
    fedHeld_ = v != 0.0f;
}

void KeyButton::Bind(FieldVisitor& f) {
    BindControl(f);
    ENG_FIELD(f, key);
    ENG_FIELD(f, modifier);
}

bool KeyButton::InputHolds(const Input& input) const {
    // A modifier counts only when one is set; without it the key alone is enough.
    if (key != Key::None && input.GetKey(key) && (modifier == Key::None || input.GetKey(modifier))) return true;
    return UiControl::InputHolds(input);
}

void KeyButton::Feed(Input& input, float) {
    // Sends the key down once per press; holding_ stops the following frames from pressing it
    // again.
    if (pressed_ && !holding_) Hold(input, true);
}

void KeyButton::PointerUp(bool inside) {
    UiControl::PointerUp(inside);
    // Releases only keys this button pressed itself.
    if (!holding_) return;
    if (Input* input = gameObject().runtime() ? gameObject().runtime()->TryGet<Input>() : nullptr) Hold(*input, false);
}

void KeyButton::Hold(Input& input, bool down) {
    // The modifier goes first, so on a press it is already down when the key arrives.
    for (Key k : {modifier, key}) {
        if (k == Key::None) continue;
        if (down)
            input.PressKey(k);
        else
            input.ReleaseKey(k);
    }
    holding_ = down;
}

void SteeringWheel::Bind(FieldVisitor& f) {
    ENG_FIELD(f, interactable);
    ENG_FIELD(f, axisName);
    ENG_FIELD(f, maxAngle, "deg");
    ENG_FIELD(f, returnSpeed, "deg/s");
}

namespace {
/// Clockwise angle of a point about a centre, degrees.
float ClockAngle(Vec2 p, Vec2 c) { return -std::atan2(p.y - c.y, p.x - c.x) * kRad2Deg; }
}  // namespace

void SteeringWheel::PointerDown(Vec2 p, const UiBox& box) {
    UiControl::PointerDown(p, box);
    // A press only notes where the pointer is, so the wheel doesn't jump to it; turning starts
    // with the first drag.
    lastPointerAngle_ = ClockAngle(p, box.center());
}

void SteeringWheel::PointerDrag(Vec2 p, const UiBox& box) {
    float a = ClockAngle(p, box.center());
    // Adds up the change since the last event instead of taking the pointer's own angle, so the
    // wheel can go beyond half a turn. From 100 degrees, a pointer moving from 10 to 30 gives 120
    // if maxAngle allows it.
    angle_ = Clamp(angle_ + DeltaAngle(lastPointerAngle_, a), -maxAngle, maxAngle);
    // Updated even when the wheel is at its stop, so turning back takes effect at once.
    lastPointerAngle_ = a;
}

void SteeringWheel::Feed(Input& input, float dt) {
    if (pressed_) {
        // Stays set after release until the wheel is back at 0, so that AxisValue goes on
        // reporting the returning angle.
        driving_ = true;
        return;
    }
    if (driving_) {
        // At 360 degrees per second and a frame of 0.02 s this takes off 7.2 degrees: 20, 12.8,
        // 5.6, 0. On reaching 0 the code goes on to follow the axis in the same frame.
        angle_ = MoveToward(angle_, 0.0f, returnSpeed * dt);
        driving_ = angle_ != 0.0f;
        if (driving_) return;
    }
    // Not held: the wheel shows how the keys or a gamepad steer (their axis), and writes nothing back.
    angle_ = axisName.empty() ? 0.0f : Clamp(input.GetAxis(axisName), -1.0f, 1.0f) * maxAngle;
}

bool SteeringWheel::AxisValue(std::string& axis, float& v) const {
    axis = axisName;
    // When nobody drives the wheel its angle is copied from the axis, so reporting it would feed
    // the axis its own value; hence 0. While driving, -90 of 180 degrees gives -0.5.
    v = driving_ && maxAngle > 0 ? angle_ / maxAngle : 0.0f;
    return !axisName.empty();
}

}  // namespace eng
