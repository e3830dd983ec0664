// One texture as the engine sees it: the GPU texture and its half size in logical units.
#pragma once

#include <memory>
#include <vector>

#include "platform/RenderContext.h"

namespace engine {

class MTexture {
  public:
    // The GPU texture; none once freed (or dead after a context loss until refilled).
    std::shared_ptr<platform::Texture> t;
    // Half the texture's width and height in logical units (padded pixels / textureSizing / 2).
    double textureW = 0;
    double textureH = 0;

    // True when there is a live GPU texture to draw with.
    bool drawable() const { return t && t->alive(); }

    // A new texture object. Holders keep the pointer for the whole run: texture objects are
    // never destroyed, only refilled.
    static MTexture* create();
};

// The textures of one registry entry, one per usable frame of its picture.
using TextureSet = std::vector<MTexture*>;
using TextureSetRef = std::shared_ptr<TextureSet>;

} // namespace engine
