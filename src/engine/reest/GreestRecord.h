// One registry entry: an id, the name the data file gives, and what the name
// resolved to (a class, a picture source or a sound).
#pragma once

#include "engine/system/Value.h"

#include <limits>
#include <optional>
#include <string>

namespace engine::reest {

// One rectangle type for the registries, the library and the class table.
using Rectangle = engine::system::Rectangle;

class GreestRecord {
  public:
    unsigned id = 0;
    std::string className;
    // What the name resolved to, as an opaque handle owned by the resolver (the
    // class table entry, the picture source or the sound); null when unresolved.
    const void* c = nullptr;
    // Texture registry only: the rasterised area and the picture's midpoint.
    std::optional<Rectangle> rect;
    double midX = 0, midY = 0;
};

} // namespace engine::reest
