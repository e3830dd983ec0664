// Process-wide state, reset in one place. Every class that keeps class-wide values (a service
// such as MStage, or the class-wide part of a game class such as Galaxy) holds them in one
// `State` struct with their defaults, reaches them through reference aliases of the names the
// code and the data use, and registers `reset()` once with VELLORUM_STATE. A new run in the same
// process (the harness, tests) calls StateRegistry::resetAll(); nothing keeps a list by hand.
//
//     class Galaxy {
//       public:
//         struct State {
//             State() {} // lets the defaults below be used inside the class (see below)
//             int SEED = 0;
//             std::vector<int> tiles;
//         };
//         static inline State st;
//         static inline auto& SEED = st.SEED; // `&Galaxy::SEED` still names the field
//         static inline auto& tiles = st.tiles;
//         static void reset() { st = {}; }
//         VELLORUM_STATE(Galaxy)
//     };
//
// `State() {}` is needed: without a constructor of its own, g++ refuses a nested struct's
// default member initializers before the end of the enclosing class ("default member
// initializer ... required before the end of its enclosing class").
//
// A reset does only what `st = {}` and the subsystem's own cleanup need, without running game
// hooks, and does not depend on the order of the other resets: objects still held are handed
// back to their free lists (MStage::forgetTree), not destroyed. Hooks that wire one layer to
// another for the whole program (set once, the same in every run) are not run state: they stay
// outside the struct. Errors: a reset that throws is logged and the others still run.
#pragma once

#include <string>
#include <vector>

namespace engine::system {

class StateRegistry {
  public:
    using Reset = void (*)();
    // Registers a subsystem's reset; returns true (for the static initialiser VELLORUM_STATE).
    static bool add(const char* name, Reset reset);
    // Runs every registered reset, in the order they were registered.
    static void resetAll();
    // The registered subsystems' names, in that order.
    static std::vector<std::string> names();
};

} // namespace engine::system

// In a class body, after `static void reset()`: registers it with StateRegistry::resetAll().
#define VELLORUM_STATE(Cls) VELLORUM_STATE_RESET(Cls, reset)
// The same for a class whose state reset has another name (its `reset` means something else).
#define VELLORUM_STATE_RESET(Cls, resetFunction)                                                             \
    static inline const bool vellorumStateRegistered_ =                                                      \
        ::engine::system::StateRegistry::add(#Cls, &Cls::resetFunction);
