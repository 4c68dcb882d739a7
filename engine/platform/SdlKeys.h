// SDL's key codes as the game's keys. The keypad's digits, Enter, minus and period count as the
// main keyboard's, so a number typed on either reaches an input field the same.
#pragma once
#include <SDL_keycode.h>

#include "engine/input/Input.h"

namespace brimble {

Key KeyFromSdl(SDL_Keycode k);  // Key::None for a key the game does not know

}  // namespace brimble
