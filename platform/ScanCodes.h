// The keyboard codes the game uses (DirectInput-style scan codes, 0..255) against SDL's scancodes.
#pragma once

#include <SDL.h>

namespace platform {

// The game's key code for an SDL scancode, or 0 when the key has none.
int KeyCodeFromScancode(SDL_Scancode scancode);

}  // namespace platform
