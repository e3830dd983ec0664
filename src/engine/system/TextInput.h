#pragma once
// Typed text from the platform (UTF-8, as the keyboard or input method made it), apart from the
// key codes. At most one listener takes it: the text field being edited (the player's name).
// The same listener may take editing keys (backspace, delete) before the stage routes them.
// Nothing here throws; text with no listener is dropped.
#include "engine/system/State.h"

#include <functional>
#include <string>

namespace engine::system {

class TextInput {
  public:
    struct State {
        State() {}
        std::function<void(const std::string&)> listener;
        std::function<bool(int)> keyListener; // editing keys (backspace ...); true when taken
    };
    static inline State st;
    static inline auto& listener = st.listener;
    static inline auto& keyListener = st.keyListener;
    static void reset() { st = {}; }
    VELLORUM_STATE(TextInput)

    static void deliver(const std::string& text) {
        if (listener) listener(text);
    }
    // A key press for the text being edited; true when it was taken (it goes no further).
    static bool deliverKey(int code) { return keyListener && keyListener(code); }
};

} // namespace engine::system
