#include "gameObjects/PlayLinks.h"

#include "engine/MEngine.h"
#include "platform/Platform.h"

#include <random>

namespace gameObjects {

double PlayLinks::random() {
    if (st.random) return st.random();
    if (platform::Platform* p = engine::MEngine::platform()) return p->random();
    // No platform (tools and tests): a fixed sequence.
    static std::mt19937_64 gen(1);
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
}

} // namespace gameObjects
