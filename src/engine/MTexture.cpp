#include "engine/MTexture.h"

#include <deque>

namespace engine {

MTexture* MTexture::create() {
    // Stable addresses for the whole run; never freed, as holders keep raw pointers.
    static std::deque<MTexture> all;
    return &all.emplace_back();
}

} // namespace engine
