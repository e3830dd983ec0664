#include "engine/TextureCreator.h"

#include <stdexcept>
#include <vector>

#include "engine/Context.h"
#include "engine/MEngine.h"
#include "engine/system/Arith.h"
#include "platform/Platform.h"

namespace engine {

namespace {

// Pictures resolved here stay alive for the run; the registry holds them by handle.
std::vector<platform::PictureRef>& resolved() {
    static std::vector<platform::PictureRef> pictures;
    return pictures;
}

} // namespace

int32_t TextureCreator::getNextPowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

MTexture* TextureCreator::fromBitmapData(MTexture* texture, const platform::Bitmap& bitmap) {
    const int32_t pw = getNextPowerOfTwo(bitmap.width());
    const int32_t ph = getNextPowerOfTwo(bitmap.height());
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
    texture->textureW = double(pw) / textureSizing / 2;
    texture->textureH = double(ph) / textureSizing / 2;
    texture->t->uploadFromPixels(pixels.pixels());
    return texture;
}

MTexture* TextureCreator::getTextureFromVectorPic(MTexture* texture, platform::Picture& picture,
                                                  const reest::Rectangle& rect) {
    reest::Rectangle r = rect;
    double scale = 1;
    if (MEngine::sizeMultiplier >= 1.75) {
        textureSizing = 2;
        scale = 2;
        r.x *= 2;
        r.y *= 2;
        r.width *= 2;
        r.height *= 2;
    }
    platform::Bitmap bitmap(arith::toInt(r.width), arith::toInt(r.height));
    // Markers are positions for the code, never art.
    picture.removeChildrenWithPrefix("point_");
    picture.draw(bitmap, platform::Matrix::translation(-r.x, -r.y) * platform::Matrix::scaling(scale, scale),
                 true);
    return fromBitmapData(texture, bitmap);
}

TextureSetRef TextureCreator::getTextureSetFromVectorMovie(TextureSetRef set, const void* pictureClass,
                                                           const reest::Rectangle& rect) {
    if (!pictureClass) return nullptr;
    platform::PictureRef pic = createPicture(pictureClass);
    if (!pic) return nullptr;
    if (!set) {
        set = std::make_shared<TextureSet>();
        set->reserve(size_t(pic->totalFrames()));
    }
    size_t n = 0;
    for (int f = 0; f < pic->totalFrames(); ++f) {
        pic->gotoFrame(f);
        if (!pic->getChildByName("loopFrameMarker")) {
            if (n == set->size()) set->push_back(MTexture::create());
            getTextureFromVectorPic((*set)[n], *pic, rect);
            ++n;
        }
    }
    if (n != set->size()) set = std::make_shared<TextureSet>(set->begin(), set->begin() + std::ptrdiff_t(n));
    return set;
}

void TextureCreator::disposeTexture(MTexture* texture) {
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
    if (!pic) return std::nullopt;
    resolved().push_back(pic);
    reest::ResolvedPicture out;
    out.source = pic.get();
    out.measure = measureFor(pic.get());
    return out;
}

platform::PictureRef TextureCreator::createPicture(const void* pictureClass) {
    if (!pictureClass) return nullptr;
    return static_cast<const platform::Picture*>(pictureClass)->clone();
}

const std::string& TextureCreator::pictureName(const void* pictureClass) {
    static const std::string none;
    return pictureClass ? static_cast<const platform::Picture*>(pictureClass)->className() : none;
}

} // namespace engine
