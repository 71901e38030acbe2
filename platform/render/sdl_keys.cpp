/*
 * Translates SDL's physical key codes into the engine's Key values. Letters, digits, keypad digits
 * and function keys are turned over by arithmetic on contiguous runs, the remaining keys by a
 * linear search of a small table, and a code found in neither gives Key::None.
 */
#include "platform/render/sdl_keys.h"

namespace eng {

namespace {

struct Pair {
    SDL_Scancode sc;
    Key key;
};

constexpr Pair kNamed[] = {
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus}, {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter}, {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide}, {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_UP, Key::UpArrow}, {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert}, {SDL_SCANCODE_HOME, Key::Home}, {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp}, {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus}, {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon}, {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_COMMA, Key::Comma}, {SDL_SCANCODE_PERIOD, Key::Period}, {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash}, {SDL_SCANCODE_GRAVE, Key::BackQuote},
};

// Relies on the enumerators after `first` being consecutive and in SDL's order: SDL_SCANCODE_C
// lies 2 past SDL_SCANCODE_A, so it yields the value of Key::A plus 2. Inserting or reordering
// enumerators inside one of these runs would map keys wrongly without any compile error.
Key Offset(Key first, int i) { return Key(int(first) + i); }

}  // namespace

Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Offset(Key::A, sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Offset(Key::Alpha1, sc - SDL_SCANCODE_1);
    // SDL numbers 0 after 9 rather than before 1, so zero cannot join the range above; the
    // keypad's zero is split off for the same reason.
    if (sc == SDL_SCANCODE_0) return Key::Alpha0;
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return Offset(Key::Keypad1, sc - SDL_SCANCODE_KP_1);
    if (sc == SDL_SCANCODE_KP_0) return Key::Keypad0;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Offset(Key::F1, sc - SDL_SCANCODE_F1);
    for (const Pair& p : kNamed)
        if (p.sc == sc) return p.key;
    return Key::None;
}

}  // namespace eng
