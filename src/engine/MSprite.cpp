/*
 * Draws one texture of an animation set as a rotated quad. The step in updateInner moves position,
 * angle and frame number; recalcGlobals turns animation and frame into a texture and a size, and
 * render only reads those results, so a changed frame shows after the next recalcGlobals. Programs
 * and index buffer are shared by all sprites and must have been made by initContext before the
 * first draw.
 */
#include "engine/MSprite.h"

#include <cmath>

#include "engine/Context.h"
#include "engine/system/MT.h"

VELLORUM_REFLECT(engine::MSprite, "engine.MSprite", engine::MDisplayObjectContainer,
                 V_FIELD(xSpeed) V_FIELD(ySpeed) V_FIELD(rSpeed) V_FIELD(animation) V_FIELD(frame)
                     V_FIELD(animSpeed) V_FIELD(tint) V_FIELD(animCounter) V_METHOD(retakeCurrentAnimAndPic)
                         V_METHOD(totalFrames))

namespace engine {

namespace {
constexpr double PI2 = 6.283185307179586;

const Context::InitContextHook initHook(Context::INIT_SPRITE, &MSprite::initContext);
const Context::SpriteProgramHook programHook(&MSprite::setSpriteProgramm);
} // namespace

// render uploads vc24 as centre x, centre y, width, height and vc25 as sine, cosine, alpha, 0. The
// corner is scaled first, then rotated (x cos - y sin, x sin + y cos), then moved to the centre;
// another order would skew or displace the quad. Alpha travels to the fragment program as v1.z.
const char* const MSprite::VERTEX_PROGRAMM = "mov v0, va1\n"
                                             "mov vt0, va0\n"
                                             "mov v1, vc25\n"
                                             "mul vt0.xy, va0.xy, vc24.zw\n"
                                             "mul vt1.xyz, vt0.xxy, vc25.yxx\n"
                                             "neg vt1.z, vt1.z\n"
                                             "mul vt1.w, vt0.y, vc25.y\n"
                                             "add vt0.xy, vt1.xy, vt1.zw\n"
                                             "add vt0.xy, vt0.xy, vc24.xy\n"
                                             "m44 op, vt0, vc8";

const char* const MSprite::FRAGMENT_PROGRAMM = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\n"
                                               "mul oc.xyzw ft0.xyzw, v1.zzzz";

// The tint is added before the multiplication by the texel's alpha, so fully transparent texels
// stay uncoloured. Colour 0.5 with tint 0.3 and texel alpha 0.5 gives 0.4; sat then limits the
// result to 0..1.
const char* const MSprite::FRAGMENT_TINT_PROGRAMM = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\n"
                                                    "add ft0.xyz, ft0.xyz, fc0.www\n"
                                                    "mul ft0.xyz, ft0.xyz, ft0.www\n"
                                                    "sat ft0.xyz, ft0.xyz\n"
                                                    "mul oc.xyzw ft0.xyzw, v1.zzzz";

void MSprite::newPreConstruction() {
    MDisplayObjectContainer::newPreConstruction();
    xSpeed = ySpeed = rSpeed = 0;
    animation = 0;
    frame = 0;
    animSpeed = 0;
    tint = 0;
    animCounter = 0;
    // With both ids at -1 and animation and frame at 0, the first recalcGlobals sees a difference
    // and fetches. Without this a reused object would keep its former texture.
    currentSet.reset();
    currentTexture = nullptr;
    currentAnimID = -1;
    currentFrameID = -1;
}

void MSprite::updateInner() {
    MDisplayObjectContainer::updateInner();
    x += xSpeed;
    y += ySpeed;
    r += rSpeed;
    // A single correction is enough only while rSpeed stays below a full turn per step.
    if (r >= PI2)
        r -= PI2;
    else if (r < 0)
        r += PI2;
    if (currentSet && !currentSet->empty()) {
        // The length of the set fetched last; a new animation number counts only after
        // recalcGlobals.
        const int32_t n = static_cast<int32_t>(currentSet->size());
        animCounter += animSpeed;
        // At most one frame changes per step, and the remainder is carried: at speed 0.4 the
        // counter runs 0.4, 0.8, 1.2, so the third step advances and leaves 0.2. Played backwards
        // from 0, the first step already goes back one frame.
        if (animCounter > 1) {
            animCounter -= 1;
            if (++frame >= n) frame = 0;
        } else if (animCounter < 0) {
            animCounter += 1;
            if (--frame < 0) frame = n - 1;
        }
    }
}

void MSprite::recalcGlobals() {
    MDisplayObjectContainer::recalcGlobals();
    // The same frame number means another texture in a new set, so the frame id is cleared to
    // force the lookup below. The frame itself is kept.
    if (animation != currentAnimID) {
        currentTexture = nullptr;
        currentAnimID = animation;
        currentSet = system::MT::getAnim(animation);
        animCounter = 0;
        currentFrameID = -1;
    }
    // A frame outside the set shows its nearest end without being changed: frame 9 of a set of 4
    // draws the last texture.
    if (frame != currentFrameID) {
        currentFrameID = frame;
        if (currentSet) {
            if (currentSet->empty())
                currentTexture = nullptr;
            else if (frame < 0)
                currentTexture = currentSet->front(); // a negative frame would read before the set
            else if (static_cast<size_t>(frame) >= currentSet->size())
                currentTexture = currentSet->back();
            else
                currentTexture = (*currentSet)[static_cast<size_t>(frame)];
        }
    }
    if (currentTexture) {
        w_Global = scaleX * currentTexture->textureW;
        h_Global = scaleY * currentTexture->textureH;
    } else {
        w_Global = 0;
        h_Global = 0;
    }
}

void MSprite::render() {
    if (outOfScreen() || !currentTexture || !currentTexture->drawable()) return;
    platform::RenderContext* c = Context::context;
    if (!c) return;
    if (tint != 0) {
        if (Context::currentPROGRAMM != Context::D_SPRITE_TINT_PROGRAMM) setSpriteTintProgramm();
        // Uploaded for each tinted sprite even when the program is already set, because the tint
        // differs between sprites. The program reads only the fourth value.
        const float fc[4] = {1, 1, 1, static_cast<float>(tint)};
        c->setProgramConstants(platform::ProgramType::Fragment, 0, fc, 1);
    } else if (Context::currentPROGRAMM != Context::D_SPRITE_PROGRAMM) {
        setSpriteProgramm();
    }
    if (Context::currentVB != Context::D_SPRITE_BUFFER) Context::set2dBuffers();
    // The offset midX, midY turns with the sprite: after a quarter turn (sine 1, cosine 0) an
    // offset of 10, 0 moves the centre by 0, 10.
    const double cx = x_Global + cos_Global * midX - sin_Global * midY;
    const double cy = y_Global + sin_Global * midX + cos_Global * midY;
    const float vc[8] = {static_cast<float>(cx),           static_cast<float>(cy),
                         static_cast<float>(w_Global),     static_cast<float>(h_Global),
                         static_cast<float>(sin_Global),   static_cast<float>(cos_Global),
                         static_cast<float>(alpha_Global), 0};
    c->setProgramConstants(platform::ProgramType::Vertex, 24, vc, 2);
    c->setTextureAt(0, currentTexture->t);
    c->drawTriangles(quadIndexes, 0, 2);
}

void MSprite::onSceneShow() {
    retakeCurrentAnimAndPic();
}

// The old texture stays until the refetch, which also sets animCounter back to 0 but keeps the
// frame.
void MSprite::retakeCurrentAnimAndPic() {
    currentAnimID = -1;
    currentFrameID = -1;
}

int32_t MSprite::totalFrames() const {
    return currentSet ? static_cast<int32_t>(currentSet->size()) : 0;
}

void MSprite::initContext() {
    spriteProgramm = Context::createProgramm(VERTEX_PROGRAMM, FRAGMENT_PROGRAMM);
    spriteTintProgramm = Context::createProgramm(VERTEX_PROGRAMM, FRAGMENT_TINT_PROGRAMM);
    quadIndexes = Context::createIndexBuffer(6);
    // Two triangles sharing the edge between vertices 1 and 2.
    static const uint16_t indexes[6] = {2, 1, 0, 1, 2, 3};
    quadIndexes->uploadFromVector(indexes, 0, 6);
}

void MSprite::setSpriteProgramm() {
    if (Context::context) Context::context->setProgram(spriteProgramm);
    // render compares this mark before switching, so code that sets another program has to update
    // it as well.
    Context::currentPROGRAMM = Context::D_SPRITE_PROGRAMM;
}

void MSprite::setSpriteTintProgramm() {
    if (Context::context) Context::context->setProgram(spriteTintProgramm);
    Context::currentPROGRAMM = Context::D_SPRITE_TINT_PROGRAMM;
}

} // namespace engine
