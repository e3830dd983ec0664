/*
 * Turns key and pointer notifications into held flags that are set on press, cleared on release
 * and read through the references in Keys. Presses and releases share flagFor, so both act on the
 * same flag for a code.
 */
#include "engine/system/Keys.h"

namespace engine::system {

void Keys::init() {
    listening_ = true;
}

// Several codes share one flag, which is not a count: releasing one key of a group clears it for
// the whole group.
bool* Keys::flagFor(int code) {
    switch (code) {
    case 32:
    case 13:
        return &is_space;
    case 27:
        return &is_esc;
    case 37:
    case 65:
        return &is_left;
    case 38:
    case 87:
        return &is_up;
    case 39:
    case 68:
        return &is_right;
    case 40:
    case 83:
        return &is_down;
    case 49:
    case 90:
    case 97:
        return &is_1;
    case 50:
    case 88:
    case 98:
        return &is_2;
    case 51:
    case 67:
    case 99:
        return &is_3;
    default:
        return nullptr;
    }
}

int Keys::keyDown(int code) {
    if (bool* f = flagFor(code)) *f = true;
    return code == BACK_KEY ? 27 : code;
}

void Keys::keyUp(int code) {
    if (bool* f = flagFor(code)) *f = false;
}

void Keys::pointerDown() {
    is_click = true;
}

void Keys::pointerUp() {
    is_click = false;
}

// Clears the held flags but leaves listening_ as it is.
void Keys::resetAll() {
    is_space = is_esc = is_left = is_up = is_right = is_down = false;
    is_1 = is_2 = is_3 = false;
    is_click = false;
}

} // namespace engine::system
