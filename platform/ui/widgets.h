#pragma once
// Interface elements: pictures, texts and controls. Each sits on an object with a
// UiRect under a Canvas. Controls call component operations bound by name in the
// scene file: {target object path, component type, operation}, for example
//   {"type": "Button", "fields": {
//     "onPress":   [{"target": "Crane", "component": "ZelkCompactCrane", "operation": "butonkoluzat"}],
//     "onRelease": [{"target": "Crane", "component": "ZelkCompactCrane", "operation": "butonkoluzatdur"}]}}

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"

namespace eng {

class Input;

/// One bound call: operation `operation` of the component `component` on `target`.
/// An operation that takes an argument and is called by a plain event (a press, a click)
/// gets the fixed argument of its kind (`SelectLevel` 3, `LoadLevel` "dozer"). The component name
/// "GameObject" names the target object itself, whose one operation "SetActive" takes `boolArgument`.
struct UiCall {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    bool boolArgument = false;
    void Bind(FieldVisitor& f);
};

/// Runs a list of bound calls (missing targets, components or operations are logged once each).
void InvokeCalls(std::vector<UiCall>& calls, const char* owner);
void InvokeCalls(std::vector<UiCall>& calls, const char* owner, float value);
void InvokeCalls(std::vector<UiCall>& calls, const char* owner, int value);
void InvokeCalls(std::vector<UiCall>& calls, const char* owner, bool value);

/// Calls its bound operations once when its scene starts (a scene asking for a banner, say).
class StartCalls : public Component {
    ENG_COMPONENT(StartCalls)
public:
    std::vector<UiCall> onStart;
    void Bind(FieldVisitor& f) override;
    void OnStart() override;
};

/// A coloured rectangle, optionally textured and with rounded corners.
class Image : public Component {
    ENG_COMPONENT(Image)
public:
    Color color = Colors::White;
    AssetRef<Texture> texture;
    /// Its main texture offset and scale move the picture (scrolling images).
    AssetRef<Material> material;
    /// Hit by pointers (the control on this object or above it gets the press).
    bool raycastTarget = true;
    /// Rounded corners, canvas units.
    float cornerRadius = 0;
    /// >0: only a frame of this width, canvas units.
    float outline = 0;

    void Bind(FieldVisitor& f) override;
};

/// A picture from the controls' icon set (`IconNames`) drawn beside or above the label of the
/// control it sits on (or of its own text), in the label's colour; left out where it does not fit.
class Icon : public Component {
    ENG_COMPONENT(Icon)
public:
    std::string icon;

    void Bind(FieldVisitor& f) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// A line or lines of text in DejaVu Sans (UTF-8, Turkish letters included).
class Text : public Component {
    ENG_COMPONENT(Text)
public:
    std::string text;
    /// Key in the language table (Strings): when set, `text` shows the key's text in the chosen
    /// language and follows a change of language. Texts a component writes leave it empty.
    std::string key;
    /// The text a component writes is itself a key of the language table (a documented state or
    /// message such as "CENTER"): it stays as written and is shown in the chosen language.
    bool textIsKey = false;
    /// Letter height, canvas units.
    int fontSize = 14;
    Color color = Colors::Black;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool raycastTarget = false;

    /// Scene files write the alignment as its name ("MiddleCenter").
    void Bind(FieldVisitor& f) override;
    /// Sets `text` from `key` when the language changed since the last time; true when it did.
    bool Relabel();
    /// What the screen shows: `text`, or its text in the chosen language when `textIsKey`.
    std::string Shown() const;

private:
    unsigned labelVersion_ = 0;
};

const char* TextAnchorName(TextAnchor a);
bool TextAnchorFromName(const std::string& name, TextAnchor& out);

/// Base of the controls a pointer presses; positions are in canvas units.
class UiControl : public Component {
public:
    bool interactable = true;
    /// Keys that do what this control does: while all of them are held the control shows held,
    /// as when a pointer holds it (one key, or a chord such as LeftControl + LeftArrow).
    std::vector<Key> showKeys;
    /// False while `showKeys` do something else (a machine in another mode): they then show nothing.
    bool showKeysActive = true;
    /// True while a pointer or a script holds it.
    bool IsPressed() const { return pressed_; }
    /// True while it is held, or while the keyboard or a gamepad does what it does: drawn as held.
    bool ShownPressed() const { return pressed_ || inputHeld_; }
    /// Reads this frame's keys and axes for ShownPressed (the interface calls it for shown controls).
    void ShowInput(const Input& input) { inputHeld_ = InputHolds(input); }

    virtual void PointerDown(Vec2 canvasPoint, const UiBox& box);
    virtual void PointerDrag(Vec2 /*canvasPoint*/, const UiBox& /*box*/) {}
    /// `inside`: the pointer went up over the control.
    virtual void PointerUp(bool inside);
    /// Per-frame output while held or released (joystick values, springs).
    virtual void Feed(Input& /*input*/, float /*dt*/) {}
    /// The virtual axis this control drives and its share this frame; false when it drives none.
    virtual bool AxisValue(std::string& /*axis*/, float& /*value*/) const { return false; }

protected:
    /// Binds the fields every control has (interactable, showKeys, showKeysActive).
    void BindControl(FieldVisitor& f);
    /// True when the input does what the control does; by default the `showKeys` chord.
    virtual bool InputHolds(const Input& input) const;
    bool pressed_ = false;
    bool inputHeld_ = false;
};

/// Press ("pointer down"), release ("pointer up") and click (up over the button) events.
class Button : public UiControl {
    ENG_COMPONENT(Button)
public:
    std::vector<UiCall> onPress;
    std::vector<UiCall> onRelease;
    std::vector<UiCall> onClick;
    /// Multiplies the picture's colour while held.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};

    void Bind(FieldVisitor& f) override;
    void PointerDown(Vec2 p, const UiBox& box) override;
    void PointerUp(bool inside) override;
};

/// A value between minValue and maxValue set by dragging across the control.
class Slider : public UiControl {
    ENG_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    std::vector<UiCall> onValueChanged;  ///< float operations
    Color fillColor{0.2f, 0.62f, 0.95f, 1.0f};
    Color handleColor = Colors::White;

    void Bind(FieldVisitor& f) override;
    /// Sets the value (clamped, rounded when whole) and calls onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// Position of the value in 0..1.
    float normalizedValue() const;
    void PointerDown(Vec2 p, const UiBox& box) override;
    void PointerDrag(Vec2 p, const UiBox& box) override;
};

/// On or off, flipped by a click.
class Toggle : public UiControl {
    ENG_COMPONENT(Toggle)
public:
    bool isOn = true;
    std::vector<UiCall> onValueChanged;  ///< bool operations
    Color checkColor{0.2f, 0.62f, 0.95f, 1.0f};

    void Bind(FieldVisitor& f) override;
    /// Sets the state and calls onValueChanged when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    void PointerUp(bool inside) override;
};

/// A list of options; a click opens it, a click on an option selects that index.
class Dropdown : public UiControl {
    ENG_COMPONENT(Dropdown)
public:
    std::vector<std::string> options;
    /// Keys of the options in the language table; when set, `options` follows the language.
    std::vector<std::string> optionKeys;
    int value = 0;
    std::vector<UiCall> onValueChanged;  ///< int operations
    int fontSize = 20;

    void Bind(FieldVisitor& f) override;
    /// Selects an option (clamped to the list) and calls onValueChanged when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    bool expanded() const { return expanded_; }
    /// Sets `options` from `optionKeys` when the language changed; true when it did.
    bool Relabel();
    /// Box of option `i` of the opened list, below the control, canvas units.
    UiBox OptionBox(const UiBox& box, int i) const;
    void PointerDown(Vec2 p, const UiBox& box) override;
    void PointerUp(bool inside) override;

private:
    bool expanded_ = false;
    int pendingOption_ = -1;
    unsigned labelVersion_ = 0;
};

/// A named on-screen stick: writes Input::SetJoystick(joystickName, value) every frame while
/// off centre, x and y in -1..1 from the handle's offset, and 0 once on release (so a game
/// controller may drive the same name while the stick rests).
/// Not held, its knob shows the stick as a game controller or a script holds it, or the way the
/// `keys*` chords (keys that move the same parts) push it; that writes nothing back.
class Joystick : public UiControl {
    ENG_COMPONENT(Joystick)
public:
    std::string joystickName;
    /// Handle travel as a fraction of the control's half-size.
    float handleRange = 1.0f;
    Color handleColor{1, 1, 1, 0.9f};
    /// Chords that do what the stick does pushed right, left, up or down (empty: none).
    std::vector<Key> keysRight, keysLeft, keysUp, keysDown;

    void Bind(FieldVisitor& f) override;
    /// What the handle writes (0 while no pointer holds it).
    Vec2 value() const { return value_; }
    /// Where the knob is drawn: the handle while held, else the input that drives the same stick.
    Vec2 shownValue() const { return pressed_ ? value_ : shown_; }
    void PointerDown(Vec2 p, const UiBox& box) override;
    void PointerDrag(Vec2 p, const UiBox& box) override;
    void PointerUp(bool inside) override;
    void Feed(Input& input, float dt) override;

private:
    Vec2 value_{0.0f};
    Vec2 shown_{0.0f};
    Vec2 fed_{0.0f};  // last value written to Input: a released stick writes its 0 once, then leaves scripts alone
};

/// A pedal: while held, the virtual axis `axisName` reads `value` (gas 1, brake -1).
class AxisButton : public UiControl {
    ENG_COMPONENT(AxisButton)
public:
    std::string axisName = "Vertical";
    float value = 1.0f;

    void Bind(FieldVisitor& f) override;
    bool AxisValue(std::string& axis, float& v) const override;

protected:
    /// The axis pushed at least half way to `value`'s side (W, the up arrow, a gamepad stick).
    bool InputHolds(const Input& input) const override;
};

/// A button that pushes one axis of a named on-screen stick while held: axis "x" or "y" of
/// `joystickName` reads `value` every frame, the other axis is left as it is, and the axis
/// gets its 0 once on release. A game reading the stick sees the button as the stick held out.
class JoystickButton : public UiControl {
    ENG_COMPONENT(JoystickButton)
public:
    std::string joystickName;
    /// "x" (horizontal) or "y" (vertical).
    std::string axis = "x";
    /// -1..1.
    float value = 1.0f;

    void Bind(FieldVisitor& f) override;
    void Feed(Input& input, float dt) override;
    void PointerUp(bool inside) override;

protected:
    /// The stick's axis held at least half way to `value`'s side by something else, or `showKeys`.
    bool InputHolds(const Input& input) const override;

private:
    void Write(Input& input, float v);
    bool fedHeld_ = false;  // the last frame wrote `value`: a release writes its 0 once
};

/// A button that holds keyboard keys while it is held: `key` together with `modifier`
/// (either may be None), so a control and its keys act alike.
class KeyButton : public UiControl {
    ENG_COMPONENT(KeyButton)
public:
    Key key = Key::None;
    Key modifier = Key::None;

    void Bind(FieldVisitor& f) override;
    void Feed(Input& input, float dt) override;
    /// Lets the keys go at once, also when the control is hidden while held.
    void PointerUp(bool inside) override;

protected:
    /// Its own keys held on the keyboard.
    bool InputHolds(const Input& input) const override;

private:
    void Hold(Input& input, bool down);
    bool holding_ = false;
};

/// A steering wheel turned by dragging around its centre; the virtual axis `axisName`
/// reads angle / maxAngle (right positive); it springs back at returnSpeed when let go.
/// Otherwise it shows the axis as the keys or a gamepad steer it, and drives nothing.
class SteeringWheel : public UiControl {
    ENG_COMPONENT(SteeringWheel)
public:
    std::string axisName = "Horizontal";
    /// Full lock, degrees either way.
    float maxAngle = 180.0f;
    /// Spring back speed, degrees per second.
    float returnSpeed = 400.0f;

    void Bind(FieldVisitor& f) override;
    /// Wheel angle, degrees, clockwise positive.
    float angle() const { return angle_; }
    void PointerDown(Vec2 p, const UiBox& box) override;
    void PointerDrag(Vec2 p, const UiBox& box) override;
    void Feed(Input& input, float dt) override;
    bool AxisValue(std::string& axis, float& v) const override;

private:
    float angle_ = 0;
    float lastPointerAngle_ = 0;
    bool driving_ = false;  // held, or springing back after a pointer let go
};

}  // namespace eng
