// Turns pictures and bitmaps into GPU textures, and frees them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/MTexture.h"
#include "engine/reest/Reest.h"
#include "engine/system/State.h"
#include "platform/Pictures.h"

namespace engine {

class TextureCreator {
  public:
    // ---- process-wide state (reset for every new run, engine/system/State.h)
    struct State {
        State() {} // lets the defaults below be used inside the class
        int32_t textureSizing = 1;
        // Folder of rasterised pictures kept between runs (engine/PictureCache.h); empty: none.
        std::string cacheDir;
        // The content and build stamp of this run's cache keys, taken on first use.
        std::optional<std::string> cacheStamp;
    };
    static inline State st;
    static void reset() { st = {}; }
    VELLORUM_STATE(TextureCreator)

    // Rasterisation factor: 1, or 2 once a picture was rasterised on a large screen (it then
    // stays 2 for the run). Game code drawing its own bitmaps for MT::overwriteTexture draws
    // them at this factor.
    static inline auto& textureSizing = st.textureSizing;
    static inline auto& cacheDir = st.cacheDir;
    // Forgets the stamp of the pictures on disk (taken again on the next rasterising).
    static void forgetCacheStamp() { st.cacheStamp.reset(); }
    static int32_t getNextPowerOfTwo(int32_t n);

    // `texture` refilled from the bitmap (or a new texture when none is given). The bitmap is
    // padded to power-of-two sides. Throws std::runtime_error("context missing") without a
    // render context.
    static MTexture* fromBitmapData(MTexture* texture, const platform::Bitmap& bitmap);
    // Rasterises the picture's current frame through `rect` (picture units) into `texture`.
    static MTexture* getTextureFromVectorPic(MTexture* texture, platform::Picture& picture,
                                             const reest::Rectangle& rect);
    // The set of all usable frames of the picture class `pictureClass` (see resolvePicture),
    // reusing the members of `set`; frames holding a "loopFrameMarker" part are skipped. None
    // without a picture class. With a cache folder, a picture class read from a picture file
    // is read from the cache when it holds this picture's pixels, and stored there otherwise.
    static TextureSetRef getTextureSetFromVectorMovie(TextureSetRef set, const void* pictureClass,
                                                      const reest::Rectangle& rect);
    // Frees the GPU texture(s); the texture objects stay.
    static void disposeTexture(MTexture* texture);
    static void disposeTexture(const TextureSetRef& set);

    // A resolved picture class (the `c` of a texture registry record) is a pristine
    // `const platform::Picture*` kept alive for the run by whoever resolved it.
    //
    // A texture registry resolver: the picture class of a content name with its bounding box;
    // none when content has no such picture or it cannot be read (that is logged).
    static std::optional<reest::ResolvedPicture> resolvePicture(const std::string& name);
    // The registry's measure of a picture (reest::ResolvedPicture::measure).
    static std::function<reest::Rectangle(bool coarse)> measureFor(const platform::Picture* picture);
    // A new instance of a resolved picture class; nullptr for none.
    static platform::PictureRef createPicture(const void* pictureClass);
    // The content name of a resolved picture class ("" for none).
    static const std::string& pictureName(const void* pictureClass);
};

} // namespace engine
