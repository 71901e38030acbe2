#pragma once
// Keyboard keys by name, as scene files and input scripts write them
// ("W", "LeftShift", "UpArrow", "Alpha1", "Space", "Mouse0"...).

#include <optional>
#include <string_view>

namespace eng {

enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadEnter, KeypadMultiply, KeypadDivide, KeypadPeriod,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash,
    BackQuote,
    Mouse0, Mouse1, Mouse2,
    Count
};

/// Name of a key ("LeftShift"); "None" for Key::None.
std::string_view KeyName(Key k);
/// Key by name, case-sensitive as written in scene files; nullopt for unknown names.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace eng
