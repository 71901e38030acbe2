#pragma once
// SDL scancodes to the game's keys. Internal to the renderer.

#include <SDL_scancode.h>

#include "platform/core/keys.h"

namespace eng {

/// The game's key for a scancode; Key::None for keys the game does not name.
Key KeyFromScancode(SDL_Scancode sc);

}  // namespace eng
