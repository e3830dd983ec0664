#pragma once
// Held-key and pressed-pointer flags, read by the logic steps.
#include "engine/system/State.h"

namespace engine::system {

class Keys {
  public:
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {}             // lets the defaults below be used inside the class
        bool is_space = false; // space, enter
        bool is_esc = false;
        bool is_left = false;  // arrow left, A
        bool is_up = false;    // arrow up, W
        bool is_right = false; // arrow right, D
        bool is_down = false;  // arrow down, S
        bool is_1 = false;     // 1, Z, keypad 1
        bool is_2 = false;     // 2, X, keypad 2
        bool is_3 = false;     // 3, C, keypad 3
        bool is_click = false; // from pointer press to release
        bool listening_ = false;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(Keys)

    static inline auto& is_space = st.is_space;
    static inline auto& is_esc = st.is_esc;
    static inline auto& is_left = st.is_left;
    static inline auto& is_up = st.is_up;
    static inline auto& is_right = st.is_right;
    static inline auto& is_down = st.is_down;
    static inline auto& is_1 = st.is_1;
    static inline auto& is_2 = st.is_2;
    static inline auto& is_3 = st.is_3;
    static inline auto& is_click = st.is_click;

    // The device's back key as the platform delivers it.
    static constexpr int BACK_KEY = 16777238;

    // Marks the start of listening; the engine hands every key and pointer
    // notification here (once it listens) before the stage sees it.
    static void init();
    static bool isListening() { return listening_; }

    // A press sets its group's flag; returns the code for the engine's keyPresed
    // (the back key becomes 27).
    static int keyDown(int code);
    static void keyUp(int code);
    static void pointerDown();
    static void pointerUp();
    static void resetAll();

    // The flag of a key's group, or null for a key of no group.
    static bool* flagFor(int code);

  private:
    static inline auto& listening_ = st.listening_;
};

} // namespace engine::system
