#pragma once
// What panels, text fields and tile grids need from the texture store: the
// texture set of a registry id, a texture's half-size in logical units and its
// GPU texture. Kept behind these few hooks so the drawing classes stay small
// and tests can hand them textures of their own.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Texture;
}

namespace engine {

class MTexture;

struct TextureAccess {
    // Members of the texture set of a registry id; empty when it has none.
    static std::vector<MTexture*> (*set)(int32_t id);
    // Half the drawn width and height of a texture in logical units.
    static double (*halfWidth)(const MTexture* t);
    static double (*halfHeight)(const MTexture* t);
    // The texture on the GPU, or null while it has none.
    static std::shared_ptr<platform::Texture> (*gpu)(const MTexture* t);
    // Makes the plain sprite program current (and records it in Context).
    static void (*setSpriteProgramm)();
};

inline std::shared_ptr<platform::Texture> textureOf(const MTexture* t) {
    return t ? TextureAccess::gpu(t) : nullptr;
}

} // namespace engine
