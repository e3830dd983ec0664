/*
 * Draws vector pictures into bitmaps and uploads them as textures with power-of-two sides.
 * resolvePicture yields the picture class pointers that getTextureSetFromVectorMovie takes; that
 * method reads the frames from the disk cache, or else draws them from a clone and stores them.
 * Both ways end in fromBitmapData. textureSizing links the steps: rasterScale sets it and
 * fromBitmapData divides by it, so the scale has to be settled before the upload.
 */
#include "engine/TextureCreator.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/Context.h"
#include "engine/MEngine.h"
#include "engine/PictureCache.h"
#include "engine/system/Arith.h"
#include "platform/Platform.h"

namespace engine {

namespace {

// Pictures resolved here stay alive for the run; the registry holds them by handle.
std::vector<platform::PictureRef>& resolved() {
    // resolvePicture hands out raw pointers to these pictures, so dropping an entry could leave a
    // registry record pointing at nothing.
    static std::vector<platform::PictureRef> pictures;
    return pictures;
}

// The rasterising factor of this screen (and TextureCreator::textureSizing set to it).
double rasterScale() {
    if (MEngine::sizeMultiplier >= 1.75) {
        TextureCreator::textureSizing = 2;
        return 2;
    }
    return 1;
}

platform::Bitmap rasterise(platform::Picture& picture, const reest::Rectangle& rect) {
    reest::Rectangle r = rect;
    const double scale = rasterScale();
    r.x *= scale;
    r.y *= scale;
    r.width *= scale;
    r.height *= scale;
    // The size is scaled before it is made whole, so a width of 50.5 at scale 2 gives 101 pixels.
    platform::Bitmap bitmap(arith::toInt(r.width), arith::toInt(r.height));
    // Markers are positions for the code, never art.
    picture.removeChildrenWithPrefix("point_");
    // r is already in scaled units, so the picture is scaled first and then shifted. A left edge
    // of -10 at scale 2 goes to -20, and the shift of +20 puts it at pixel 0.
    picture.draw(bitmap, platform::Matrix::translation(-r.x, -r.y) * platform::Matrix::scaling(scale, scale),
                 true);
    return bitmap;
}

// Everything that decides the pixels of a picture class's texture set; empty when the set may
// not be cached. Only a class read from a picture file has a name: its pixels follow from the
// files (the stamp), the rectangle and the scale. The resolved class itself is never changed
// (every texture is drawn from a clone of it).
std::string cacheKey(const void* pictureClass, const reest::Rectangle& rect) {
    if (TextureCreator::cacheDir.empty()) return {};
    const std::string& name = TextureCreator::pictureName(pictureClass);
    if (name.empty()) return {};
    auto& stamp = TextureCreator::st.cacheStamp;
    // Taking the stamp reads every picture file, so it is done once and kept. An empty stamp is
    // kept too, which leaves caching off until forgetCacheStamp or reset.
    if (!stamp) stamp = PictureCache::contentStamp(platform::Picture::searchDirs());
    if (stamp->empty()) return {};
    char numbers[160];
    // %a writes a double exactly, so rectangles that differ in their last bit get different keys.
    // The 1.75 threshold must match the one in rasterScale, or pixels drawn at one scale would be
    // stored under the other.
    std::snprintf(numbers, sizeof numbers, "rect %a %a %a %a scale %a", rect.x, rect.y, rect.width,
                  rect.height, MEngine::sizeMultiplier >= 1.75 ? 2.0 : 1.0);
    return *stamp + "\nclass " + name + "\n" + numbers;
}

} // namespace

// 100 gives 128, 128 stays 128, and zero or less gives 1. The loop stops at 2^30 because one more
// doubling would overflow, so a larger n gets a result smaller than itself.
int32_t TextureCreator::getNextPowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

MTexture* TextureCreator::fromBitmapData(MTexture* texture, const platform::Bitmap& bitmap) {
    const int32_t pw = getNextPowerOfTwo(bitmap.width());
    const int32_t ph = getNextPowerOfTwo(bitmap.height());
    // One side that is not a power of two is enough to need padding. `padded` is declared outside
    // the branch because `pixels` refers to it until the upload.
    const bool pad = pw > bitmap.width() || ph > bitmap.height();
    platform::Bitmap padded;
    if (pad) padded = bitmap.padded(pw, ph);
    const platform::Bitmap& pixels = pad ? padded : bitmap;

    if (texture)
        disposeTexture(texture);
    else
        texture = MTexture::create();
    if (!Context::context) throw std::runtime_error("context missing");
    texture->t = Context::context->createTexture(pw, ph);
    // Half the padded size in logical units: a bitmap 100 pixels wide is padded to 128, and at
    // textureSizing 2 that gives 128 / 2 / 2 = 32.
    texture->textureW = double(pw) / textureSizing / 2;
    texture->textureH = double(ph) / textureSizing / 2;
    texture->t->uploadFromPixels(pixels.pixels());
    return texture;
}

MTexture* TextureCreator::getTextureFromVectorPic(MTexture* texture, platform::Picture& picture,
                                                  const reest::Rectangle& rect) {
    return fromBitmapData(texture, rasterise(picture, rect));
}

// Members of a given set are refilled in place and new ones are added only when it runs short. Use
// the returned set, because it is a new one when the given set had too many members.
TextureSetRef TextureCreator::getTextureSetFromVectorMovie(TextureSetRef set, const void* pictureClass,
                                                           const reest::Rectangle& rect) {
    if (!pictureClass) return nullptr;
    const std::string key = cacheKey(pictureClass, rect);
    if (!key.empty()) {
        if (std::optional<std::vector<platform::Bitmap>> frames = PictureCache::load(cacheDir, key)) {
            // Called for its effect on textureSizing. No frame is drawn on this path, yet
            // fromBitmapData needs the factor the cached frames were drawn at.
            rasterScale();
            if (!set) set = std::make_shared<TextureSet>();
            for (size_t n = 0; n < frames->size(); ++n) {
                if (n == set->size()) set->push_back(MTexture::create());
                fromBitmapData((*set)[n], (*frames)[n]);
            }
            // A shorter set is built instead of cutting the old one, so whoever else holds the old
            // set keeps all its members.
            if (frames->size() != set->size())
                set =
                    std::make_shared<TextureSet>(set->begin(), set->begin() + std::ptrdiff_t(frames->size()));
            return set;
        }
    }
    platform::PictureRef pic = createPicture(pictureClass);
    if (!pic) return nullptr;
    if (!set) {
        set = std::make_shared<TextureSet>();
        set->reserve(size_t(pic->totalFrames()));
    }
    std::vector<platform::Bitmap> toStore;
    size_t n = 0;
    for (int f = 0; f < pic->totalFrames(); ++f) {
        pic->gotoFrame(f);
        // f counts every frame and n only the usable ones, so the set has no gaps: with a marker
        // in frame 1 of three, frames 0 and 2 become members 0 and 1.
        if (!pic->getChildByName("loopFrameMarker")) {
            if (n == set->size()) set->push_back(MTexture::create());
            platform::Bitmap bitmap = rasterise(*pic, rect);
            fromBitmapData((*set)[n], bitmap);
            // Moved only after the upload, which still reads the pixels.
            if (!key.empty()) toStore.push_back(std::move(bitmap));
            ++n;
        }
    }
    if (!key.empty()) PictureCache::store(cacheDir, key, toStore);
    if (n != set->size()) set = std::make_shared<TextureSet>(set->begin(), set->begin() + std::ptrdiff_t(n));
    return set;
}

void TextureCreator::disposeTexture(MTexture* texture) {
    // A texture without a GPU part is skipped, so disposing of the same one twice does nothing the
    // second time.
    if (!texture || !texture->t) return;
    try {
        texture->t->dispose();
    } catch (...) {
        // A texture of a lost context may fail to free; it is gone either way.
    }
    texture->t.reset();
}

void TextureCreator::disposeTexture(const TextureSetRef& set) {
    if (!set) return;
    for (MTexture* t : *set)
        disposeTexture(t);
}

std::function<reest::Rectangle(bool)> TextureCreator::measureFor(const platform::Picture* picture) {
    // The function keeps the bare pointer, so the picture must outlive it; resolvePicture ensures
    // that by adding the picture to resolved().
    return [picture](bool coarse) {
        const platform::Rect b = picture->getBounds(platform::Matrix{}, coarse ? 1 : 4);
        return reest::Rectangle{b.x, b.y, b.width, b.height};
    };
}

std::optional<reest::ResolvedPicture> TextureCreator::resolvePicture(const std::string& name) {
    platform::PictureRef pic;
    try {
        pic = platform::Picture::create(name);
    } catch (const std::exception& e) {
        platform::debugLog("picture " + name + " is unusable: " + e.what());
    }
    // Reached both when no picture was found and after the logged exception, so callers see one
    // kind of failure.
    if (!pic) return std::nullopt;
    resolved().push_back(pic);
    reest::ResolvedPicture out;
    out.source = pic.get();
    out.measure = measureFor(pic.get());
    return out;
}

platform::PictureRef TextureCreator::createPicture(const void* pictureClass) {
    if (!pictureClass) return nullptr;
    // The cast cannot check its argument: the pointer must come from a platform::Picture, as the
    // `source` set by resolvePicture does.
    return static_cast<const platform::Picture*>(pictureClass)->clone();
}

const std::string& TextureCreator::pictureName(const void* pictureClass) {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return pictureClass ? static_cast<const platform::Picture*>(pictureClass)->className() : none;
}

} // namespace engine
