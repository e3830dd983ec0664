/*
 * Maps SDL key symbols to the game's numbering: contiguous runs are shifted by arithmetic and the
 * rest go through a switch. The hint helpers stand apart from that table and only write or read
 * SDL's own settings.
 */
#include "platform/sdl/SdlKeys.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_keycode.h>

#include "platform/Platform.h"

namespace platform::sdl {

int desktopKeyCode(std::int32_t k) {
    // SDL names letter keys by their lower-case symbol whether or not Shift is held, so this one
    // range covers both cases.
    if (k >= SDLK_a && k <= SDLK_z) return key::A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return key::Digit0 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and puts 0 after 9, so this run starts one above Keypad0 and
    // zero has its own case below. SDLK_KP_3 gives Keypad0 + 1 + 2, that is Keypad0 + 3.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return key::Keypad0 + 1 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_KP_0:
        return key::Keypad0;
    case SDLK_KP_MULTIPLY:
        return 106;
    case SDLK_KP_PLUS:
        return 107;
    case SDLK_KP_ENTER:
        return key::Enter;
    case SDLK_KP_MINUS:
        return 109;
    case SDLK_KP_PERIOD:
        return 110;
    case SDLK_KP_DIVIDE:
        return 111;
    case SDLK_BACKSPACE:
        return key::Backspace;
    case SDLK_TAB:
        return key::Tab;
    case SDLK_RETURN:
        return key::Enter;
    case SDLK_LSHIFT:
    // Left and right modifiers share one code, so a receiver cannot tell which side was pressed.
    case SDLK_RSHIFT:
        return key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return key::Alt;
    case SDLK_PAUSE:
        return key::Pause;
    case SDLK_CAPSLOCK:
        return key::CapsLock;
    case SDLK_ESCAPE:
        return key::Escape;
    case SDLK_SPACE:
        return key::Space;
    case SDLK_PAGEUP:
        return key::PageUp;
    case SDLK_PAGEDOWN:
        return key::PageDown;
    case SDLK_END:
        return key::End;
    case SDLK_HOME:
        return key::Home;
    case SDLK_LEFT:
        return key::Left;
    case SDLK_UP:
        return key::Up;
    case SDLK_RIGHT:
        return key::Right;
    case SDLK_DOWN:
        return key::Down;
    case SDLK_INSERT:
        return key::Insert;
    case SDLK_DELETE:
        return key::Delete;
    case SDLK_SEMICOLON:
        return 186;
    case SDLK_EQUALS:
        return 187;
    case SDLK_COMMA:
        return 188;
    case SDLK_MINUS:
        return 189;
    case SDLK_PERIOD:
        return 190;
    case SDLK_SLASH:
        return 191;
    case SDLK_BACKQUOTE:
        return 192;
    case SDLK_LEFTBRACKET:
        return 219;
    case SDLK_BACKSLASH:
        return 220;
    case SDLK_RIGHTBRACKET:
        return 221;
    case SDLK_QUOTE:
        return 222;
    case SDLK_AC_BACK:
        return key::Back;
    default:
        // SdlPlatform::handle tests for this zero and posts no key event.
        return 0;
    }
}

void applyKeyHints() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

std::string hintValue(const std::string& name) {
    const char* v = SDL_GetHint(name.c_str());
    // SDL_GetHint returns null for an unset hint, and a std::string must not be built from a null
    // pointer.
    return v ? v : "";
}

} // namespace platform::sdl
