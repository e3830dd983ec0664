/*
 * Points the TextureAccess hooks at the texture store and the sprite program by default; assigning
 * another function to a hook redirects every later call through it.
 */
#include "engine/TextureAccess.h"

#include "engine/MSprite.h"
#include "engine/MTexture.h"
#include "engine/system/MT.h"

namespace engine {

namespace {
std::vector<MTexture*> storeSet(int32_t id) {
    // The caller gets its own list, but the textures in it are still the shared ones.
    TextureSetRef s = system::MT::getAnim(id);
    return s ? *s : std::vector<MTexture*>{};
}
double storeHalfWidth(const MTexture* t) {
    return t->textureW;
}
double storeHalfHeight(const MTexture* t) {
    return t->textureH;
}
std::shared_ptr<platform::Texture> storeGpu(const MTexture* t) {
    return t->drawable() ? t->t : nullptr;
}
} // namespace

std::vector<MTexture*> (*TextureAccess::set)(int32_t) = &storeSet;
double (*TextureAccess::halfWidth)(const MTexture*) = &storeHalfWidth;
double (*TextureAccess::halfHeight)(const MTexture*) = &storeHalfHeight;
std::shared_ptr<platform::Texture> (*TextureAccess::gpu)(const MTexture*) = &storeGpu;
void (*TextureAccess::setSpriteProgramm)() = &MSprite::setSpriteProgramm;

} // namespace engine
