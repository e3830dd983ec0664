// The three registries of the game: pictures, object classes and sounds.
#pragma once

#include "engine/reest/Reest.h"

namespace engine::reest {

class Reests {
  public:
    static Reest greest; // pictures (texture ids)
    static Reest oreest; // object classes (class ids)
    static Reest sreest; // sounds (sound ids)

    // Empties all three (tests, a restart of the engine).
    static void reset();
};

} // namespace engine::reest
