#include "engine/TextureAccess.h"

namespace engine {

namespace {
std::vector<MTexture*> noSet(int32_t) { return {}; }
double noSize(const MTexture*) { return 0; }
std::shared_ptr<platform::Texture> noGpu(const MTexture*) { return nullptr; }
void noProgram() {}
} // namespace

std::vector<MTexture*> (*TextureAccess::set)(int32_t) = &noSet;
double (*TextureAccess::halfWidth)(const MTexture*) = &noSize;
double (*TextureAccess::halfHeight)(const MTexture*) = &noSize;
std::shared_ptr<platform::Texture> (*TextureAccess::gpu)(const MTexture*) = &noGpu;
void (*TextureAccess::setSpriteProgramm)() = &noProgram;

} // namespace engine
