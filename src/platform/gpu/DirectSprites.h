// The limit of the sprite path on this GPU interface: textured, tinted, faded quads written by
// hand into one vertex buffer and drawn with one call straight on OpenGL ES 2, with the same
// texture, sampling, blending and colour arithmetic as the engine's tinted sprites (the texel
// plus the tint on its colour channels, times its alpha, clamped, then times the opacity). No
// turning, no scaling, no display tree: only what the screen needs. The sprite benchmark
// (bench/moving_sprites.cpp) measures the engine against it.
//
// Needs the GL ES 2 context of the Gles2Context it is made with to be current. Throws
// std::runtime_error when its program does not build, std::invalid_argument for a texture that
// is not a live texture of that context or more sprites than it was made for.
#pragma once

#include <memory>
#include <span>

#include "platform/gpu/Gles2Context.h"

namespace platform {

class DirectSprites {
  public:
    // One sprite: centre and half sizes in logical units (750 x 480, y down), tint, opacity.
    struct Sprite {
        float x, y, halfW, halfH, tint, alpha;
    };

    DirectSprites(Gles2Context& context, int maxSprites);
    ~DirectSprites();
    DirectSprites(const DirectSprites&) = delete;
    DirectSprites& operator=(const DirectSprites&) = delete;

    // Draws the sprites in order with the whole of `texture` on each, sampled as the texture is
    // set (the engine's: linear and clamped at the edges). The engine's own state
    // caches are told (Gles2Context::forgetNames), so the engine may draw again afterwards.
    void draw(const Texture& texture, std::span<const Sprite> sprites);

  private:
    struct Gl;
    Gles2Context& context_;
    int maxSprites_;
    std::unique_ptr<Gl> gl_;
};

} // namespace platform
