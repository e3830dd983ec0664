#pragma once
// Held-key and pressed-pointer flags, read by the logic steps.
namespace engine::system {

class Keys {
  public:
    static inline bool is_space = false; // space, enter
    static inline bool is_esc = false;
    static inline bool is_left = false;  // arrow left, A
    static inline bool is_up = false;    // arrow up, W
    static inline bool is_right = false; // arrow right, D
    static inline bool is_down = false;  // arrow down, S
    static inline bool is_1 = false;     // 1, Z, keypad 1
    static inline bool is_2 = false;     // 2, X, keypad 2
    static inline bool is_3 = false;     // 3, C, keypad 3
    static inline bool is_click = false; // from pointer press to release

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
    static inline bool listening_ = false;
};

} // namespace engine::system
