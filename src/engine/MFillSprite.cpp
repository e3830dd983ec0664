/*
 * Draws a sprite's rectangle with a repeated, scrolling texture. Each update advances the two
 * shifts, and render hands them to a GPU program of its own, along with the repeat counts and the
 * sprite's global placement. That program is built in initContext, which a static hook registers
 * with Context, so it has to run before the first draw. Context's shared fields record which
 * program and vertex buffer are bound, and render rebinds them only when other drawing has changed
 * them.
 */
#include "engine/MFillSprite.h"

#include "engine/Context.h"
#include "engine/MSlice9Grid.h"
#include "engine/TextureAccess.h"
#include "platform/RenderContext.h"

namespace engine {

VELLORUM_REFLECT(engine::MFillSprite, "engine.MFillSprite", engine::MSprite,
                 V_FIELD(x_repeat) V_FIELD(y_repeat) V_FIELD(x_shift) V_FIELD(y_shift) V_FIELD(x_shift_speed)
                     V_FIELD(y_shift_speed))

namespace {

std::shared_ptr<platform::Program>& program() {
    static std::shared_ptr<platform::Program> p;
    return p;
}

// vc24 holds position and size, vc25 sine, cosine and alpha, vc26 the shifts and then the repeats.
// Texture coordinates become va1 * repeat + shift: with x_repeat 2 and x_shift 0.25, an input of 0
// to 1 gives 0.25 to 2.25. The corner is scaled, turned as (x cos - y sin, x sin + y cos) and then
// moved.
constexpr const char* kVertexProgram = "mov v0, va1\n"
                                       "mul vt0.xy, va1.xy vc26.zw\n"
                                       "add v0.xy, vt0.xy, vc26.xy\n"
                                       "mov vt0, va0\n"
                                       "mov v1, vc25\n"
                                       "mul vt0.xy, va0.xy, vc24.zw\n"
                                       "mul vt1.xyz, vt0.xxy, vc25.yxx\n"
                                       "neg vt1.z, vt1.z\n"
                                       "mul vt1.w, vt0.y, vc25.y\n"
                                       "add vt0.xy, vt1.xy, vt1.zw\n"
                                       "add vt0.xy, vt0.xy, vc24.xy\n"
                                       "m44 op, vt0, vc8";

// The repeat mode is what lets coordinates beyond 1 tile. Alpha arrives in v1.z and scales all
// four channels.
constexpr const char* kFragmentProgram = "tex ft0, v0.xy, fs0 <2d,repeat,linear>\n"
                                         "mul oc.xyzw ft0.xyzw, v1.zzzz";

const Context::InitContextHook kInit(Context::INIT_FILL_SPRITE, &MFillSprite::initContext);

} // namespace

const char* const MFillSprite::VERTEX_PROGRAMM = kVertexProgram;
const char* const MFillSprite::FRAGMENT_PROGRAMM = kFragmentProgram;

void MFillSprite::newPreConstruction() {
    MSprite::newPreConstruction();
    x_repeat = 2;
    y_repeat = 1;
    x_shift = 0;
    y_shift = 0;
    x_shift_speed = 0.002;
    y_shift_speed = 0;
}

void MFillSprite::updateInner() {
    MSprite::updateInner();
    x_shift = wrapShift(x_shift, x_shift_speed);
    y_shift = wrapShift(y_shift, y_shift_speed);
}

void MFillSprite::render() {
    if (outOfScreen() || !currentTexture) return;
    if (!Context::context || Context::context->disposed()) return;
    auto gpu = textureOf(currentTexture);
    if (!gpu) return;
    if (Context::currentPROGRAMM != Context::D_FILL_PROGRAMM) setFillSpriteProgramm();
    if (Context::currentVB != Context::D_SPRITE_BUFFER) Context::set2dBuffers();
    platform::RenderContext& c = *Context::context;
    // Three registers of four floats, in the order the vertex program reads them; a change here
    // needs the same change there.
    const float vc[12] = {static_cast<float>(x_Global),     static_cast<float>(y_Global),
                          static_cast<float>(w_Global),     static_cast<float>(h_Global),
                          static_cast<float>(sin_Global),   static_cast<float>(cos_Global),
                          static_cast<float>(alpha_Global), 0,
                          static_cast<float>(x_shift),      static_cast<float>(y_shift),
                          static_cast<float>(x_repeat),     static_cast<float>(y_repeat)};
    c.setProgramConstants(platform::ProgramType::Vertex, 24, vc, 3);
    c.setTextureAt(0, gpu);
    c.drawTriangles(MSprite::quadIndexes, 0, 2);
}

void MFillSprite::initContext() {
    program() = Context::createProgramm(kVertexProgram, kFragmentProgram);
}

void MFillSprite::setFillSpriteProgramm() {
    Context::context->setProgram(program());
    Context::currentPROGRAMM = Context::D_FILL_PROGRAMM;
}

} // namespace engine
