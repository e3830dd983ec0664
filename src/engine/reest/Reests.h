// The three registries of the game: pictures, object classes and sounds.
#pragma once

#include "engine/reest/Reest.h"
#include "engine/system/State.h"

namespace engine::reest {

class Reests {
  public:
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {}    // lets the defaults below be used inside the class
        Reest greest; // pictures (texture ids)
        Reest oreest; // object classes (class ids)
        Reest sreest; // sounds (sound ids)
    };
    static inline State st;

    static inline auto& greest = st.greest;
    static inline auto& oreest = st.oreest;
    static inline auto& sreest = st.sreest;

    // Empties all three (tests, a restart of the engine).
    static void reset() { st = {}; }
    VELLORUM_STATE(Reests)
};

} // namespace engine::reest
