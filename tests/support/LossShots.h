#pragma once
// Two screenshots of the same run, one without and one with a lost render context, for tests
// that the screen after a loss is the screen without it. Needs a GPU: without one the shots are
// skipped, unless VELLORUM_REQUIRE_GPU=1 asks for them (then the platform's error propagates).
#include "platform/RenderContext.h"

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace testgpu {

struct LossShots {
    platform::PixelImage plain, lost;
    std::string skipped; // why there are no shots (no GPU here), or empty

    int differingPixels() const {
        int n = 0;
        for (std::size_t i = 0; i < plain.pixels.size() && i < lost.pixels.size(); ++i)
            n += plain.pixels[i] != lost.pixels[i];
        return n;
    }
};

// shot(lose) runs the game and returns its screenshot, losing the context on the way when asked.
inline LossShots shotsWithAndWithoutLoss(const std::function<platform::PixelImage(bool lose)>& shot) {
    LossShots s;
    try {
        s.plain = shot(false);
    } catch (const std::exception& e) {
        const char* require = std::getenv("VELLORUM_REQUIRE_GPU");
        if (require && std::string(require) == "1") throw;
        s.skipped = std::string("no GPU here: ") + e.what();
        return s;
    }
    s.lost = shot(true);
    return s;
}

} // namespace testgpu
