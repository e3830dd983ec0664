// Translation of SDL's key symbols into the desktop key codes the game uses (platform::key).
#pragma once

#include <cstdint>
#include <string>

namespace platform::sdl {

// The desktop key code for an SDL key symbol (SDL_Keycode), or 0 for keys the game has no code for.
int desktopKeyCode(std::int32_t sdlKeycode);

// Set before SDL's events start: the system's own handling of the device's back key (phones) is
// switched off, so that back reaches the game as a key (SDLK_AC_BACK, the code key::Back, which
// the stage turns into 27).
void applyKeyHints();

// SDL's current value of a hint by its name ("SDL_ANDROID_TRAP_BACK_BUTTON"), empty when unset.
std::string hintValue(const std::string& name);

} // namespace platform::sdl
