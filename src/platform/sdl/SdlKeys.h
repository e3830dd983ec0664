// Translation of SDL's key symbols into the desktop key codes the game uses (platform::key).
#pragma once

#include <cstdint>

namespace platform::sdl {

// The desktop key code for an SDL key symbol (SDL_Keycode), or 0 for keys the game has no code for.
int desktopKeyCode(std::int32_t sdlKeycode);

} // namespace platform::sdl
