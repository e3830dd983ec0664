/*
 * Turns the string of each field into glyph quads and draws them in a fill and an outline colour;
 * a floating message is built on the same field. Setters at most mark the layout as stale. The
 * next render, or checkBuffersAndUpdateView, then takes a vertex buffer, lays the text out in a
 * staging area shared by the fields and uploads the result. Buffers move between fields through a
 * shared pool, so a field may lose its buffer and lay out again later. Drawing needs initContext
 * to have run on the current context, since it makes the index buffer and the program.
 */
#include "engine/MTextField.h"

#include <algorithm>
#include <cmath>

#include "engine/Context.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/TextureAccess.h"
#include "engine/system/MLocale.h"
#include "platform/RenderContext.h"

namespace engine {

using system::text::MFont;

// Colours are plain fields because render reads them afresh as shader constants, while align,
// space, font and text go through setters that mark the layout as stale. The two sizes are results
// of the layout, hence read-only.
VELLORUM_REFLECT(
    engine::MTextField, "engine.MTextField", engine::MDisplayObject,
    V_FIELD(colR) V_FIELD(colG) V_FIELD(colB) V_FIELD(borderR) V_FIELD(borderG) V_FIELD(borderB)
        V_FIELD(borderAlpha) V_READONLY(fieldWidth) V_READONLY(fullHeight)
            .prop(
                "align", [](Self& s) { return s.getAlign(); }, [](Self& s, int32_t v) { s.setAlign(v); })
            .prop(
                "space", [](Self& s) { return s.getSpace(); }, [](Self& s, double v) { s.setSpace(v); })
            .prop(
                "font", [](Self& s) { return s.getFont(); }, [](Self& s, int32_t v) { s.setFont(v); })
            .prop(
                "translatableID", [](Self& s) { return s.getTranslatableID(); },
                [](Self& s, const std::string& v) { s.setTranslatableText(v); })
            .prop(
                "text", [](Self& s) { return s.getText(); },
                [](Self& s, const std::string& v) { s.setText(v); }) V_METHOD(setText) V_METHOD(getText)
                V_METHOD(setTranslatableText) V_METHOD(checkBuffersAndUpdateView))

namespace {

// Each buffer has room for the longest text, four vertices a glyph, so a pooled buffer fits
// whichever field takes it.
constexpr int VERTICES = MTextField::MAX_TEXT_LEN * 4;

// State common to the text fields. Fields are entered by raw pointer and never taken out, so a
// field must not be destroyed while resetFonts, onSceneHide or initContext can still walk the
// list.
struct Shared {
    std::vector<MTextField*> all; // every text field ever made
    std::vector<std::shared_ptr<platform::VertexBuffer>> pool;
    std::shared_ptr<platform::IndexBuffer> indices;
    std::shared_ptr<platform::Program> program;
    // Scratch for updateView, overwritten by the next field's layout, so results must be uploaded
    // or copied out at once.
    system::text::TextLayout staging;
    std::u16string stagingText; // the text being laid out, in 16-bit units
};
Shared& shared() {
    static auto* s = new Shared(); // lives for the whole run, like the fields it lists
    return *s;
}

// Scales a corner by vc24.zw, turns it by the sine and cosine in vc25.xy, moves it by vc24.xy and
// applies the matrix at vc8. vt1 holds the four products of the turn, the third negated, so that
// one add gives x*cos - y*sin and x*sin + y*cos. render fills vc24 and vc25 but not vc8, which
// must be set before.
constexpr const char* kVertexProgram = "mov v0, va1\n"
                                       "mov vt0, va0\n"
                                       "mul vt0.xy, va0.xy, vc24.zw\n"
                                       "mul vt1.xyz, vt0.xxy, vc25.yxx\n"
                                       "neg vt1.z, vt1.z\n"
                                       "mul vt1.w, vt0.y, vc25.y\n"
                                       "add vt0.xy, vt1.xy, vt1.zw\n"
                                       "add vt0.xy, vt0.xy, vc24.xy\n"
                                       "m44 op, vt0, vc8";

// Each colour is multiplied by its own alpha, so the output is premultiplied: a white fill at
// alpha 0.5, where red is 1 and green 0, gives 0.5 in all four channels.
constexpr const char* kFragmentProgram = "tex ft0, v0.xy, fs0 <2d,clamp,linear>\n"
                                         "mul ft1, fc0, ft0.x\n"
                                         "mul ft2, fc1, ft0.y\n"
                                         "mul ft1.xyz, ft1.xyz, fc0.www\n"
                                         "mul ft2.xyz, ft2.xyz, fc1.www\n"
                                         "add oc, ft1, ft2";

bool contextUsable() {
    return Context::context && !Context::context->disposed();
}

// Constructed during static initialisation, which hands initContext to Context without any call
// from here.
const Context::InitContextHook kInit(Context::INIT_TEXT_FIELD, &MTextField::initContext);

} // namespace

const char* const MTextField::VERTEX_PROGRAMM = kVertexProgram;
const char* const MTextField::FRAGMENT_PROGRAMM = kFragmentProgram;

MTextField::MTextField() {
    shared().all.push_back(this);
    scaleX = 48;
    scaleY = 24;
}

// Puts a recycled field back to its defaults. The buffer goes to the pool first, and the scale is
// set after the base call so that 48 by 24 has the last word.
void MTextField::newPreConstruction() {
    MDisplayObject::newPreConstruction();
    giveBackBuffer();
    align_ = CENTER;
    space_ = DEFAULT_SPACE;
    colR = colG = colB = 1;
    borderR = borderG = borderB = 0;
    borderAlpha = 1;
    font_ = 0;
    translatableID_.clear();
    scaleX = 48;
    scaleY = 24;
    text_.clear();
    fieldWidth = fullHeight = 0;
    needsLayout_ = true;
    triangles_ = 0;
    pickFont();
}

// Points currentFont_ into the shared font list. With three fonts, font 7 becomes 2 and is stored
// as 2, while -1 uses font 0 but stays -1 in font_. With no fonts loaded font_ is kept, so a later
// resetFonts can still find the wanted one.
void MTextField::pickFont() {
    const auto& fonts = MFont::fonts;
    if (fonts.empty()) {
        currentFont_ = nullptr;
        return;
    }
    const int32_t last = static_cast<int32_t>(fonts.size()) - 1;
    if (font_ > last) font_ = last;
    currentFont_ = &fonts[static_cast<size_t>(std::max(font_, 0))];
}

void MTextField::setAlign(int32_t a) {
    align_ = a;
    needsLayout_ = true;
}

void MTextField::setSpace(double s) {
    space_ = s;
    needsLayout_ = true;
}

void MTextField::setFont(int32_t id) {
    font_ = id;
    pickFont();
    needsLayout_ = true;
}

// A repeated key returns before the lookup, so the text is not fetched again, even if setText has
// changed it since.
void MTextField::setTranslatableText(const std::string& key) {
    if (key == translatableID_) return;
    translatableID_ = key;
    setText(system::MLocale::g(key));
}

void MTextField::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    needsLayout_ = true;
}

// Makes sure the field owns a buffer, from the pool if possible. Returns false only when there is
// no usable context; the field can then still be measured but not drawn.
bool MTextField::takeBuffer() {
    if (vertexBuffer_) return true;
    if (!contextUsable()) return false;
    auto& pool = shared().pool;
    if (!pool.empty()) {
        vertexBuffer_ = std::move(pool.back());
        pool.pop_back();
    } else {
        vertexBuffer_ = Context::createVertexBuffer(VERTICES, 4);
    }
    needsLayout_ = true; // whatever the buffer held belongs to another field
    return true;
}

void MTextField::giveBackBuffer() {
    if (!vertexBuffer_) return;
    // A buffer that died with its context is dropped instead of pooled, or another field would be
    // handed a dead one.
    if (vertexBuffer_->alive()) shared().pool.push_back(std::move(vertexBuffer_));
    vertexBuffer_.reset();
}

// Lays the text out, then derives the triangle count, the glyph box and the sizes from it. It
// works without a buffer too, which lets callers learn the sizes early.
void MTextField::updateView() {
    auto& layout = shared().staging;
    ++layouts_;
    if (currentFont_) {
        std::u16string& units = shared().stagingText;
        system::text::toUtf16(text_, units);
        system::text::layoutText(*currentFont_, units, align_, space_, layout);
    } else {
        layout.vertices.clear();
        layout.glyphs = 0;
        layout.fieldWidth = layout.fullHeight = 0;
    }
    triangles_ = layout.glyphs * 2;
    boxX_ = boxY_ = boxHalfW_ = boxHalfH_ = 0;
    if (layout.glyphs > 0) {
        float x0 = layout.vertices[0], x1 = x0, y0 = layout.vertices[1], y1 = y0;
        // A vertex is four floats, position then texture coordinates, so the step of 4 visits just
        // the positions.
        for (size_t i = 0; i + 1 < layout.vertices.size(); i += 4) {
            x0 = std::min(x0, layout.vertices[i]);
            x1 = std::max(x1, layout.vertices[i]);
            y0 = std::min(y0, layout.vertices[i + 1]);
            y1 = std::max(y1, layout.vertices[i + 1]);
        }
        // The middle keeps the sign of the scale and the half size does not. Glyphs from x 0 to 2
        // at scale 48 give a middle of 48 and a half width of 48, so the box need not be centred
        // on the anchor.
        boxX_ = (x0 + x1) / 2.0 * scaleX;
        boxY_ = (y0 + y1) / 2.0 * scaleY;
        boxHalfW_ = (x1 - x0) / 2.0 * std::fabs(scaleX);
        boxHalfH_ = (y1 - y0) / 2.0 * std::fabs(scaleY);
    }
    if (vertexBuffer_ && layout.glyphs > 0)
        vertexBuffer_->uploadFromVector(layout.vertices, 0, layout.glyphs * 4);
    fullHeight = layout.fullHeight * scaleY;
    fieldWidth = layout.fieldWidth * scaleX;
    // Without a buffer (no context yet) the sizes are known but the glyphs
    // still have to be uploaded at the first drawing.
    needsLayout_ = vertexBuffer_ == nullptr;
}

void MTextField::checkBuffersAndUpdateView() {
    takeBuffer();
    updateView();
}

void MTextField::recalcGlobals() {
    MDisplayObject::recalcGlobals();
    w_Global = fieldWidth / 2 * scale_Global;
    h_Global = fullHeight / 2 * scale_Global;
}

bool MTextField::outOfScreen() {
    // The box's middle on the screen (turned and scaled as the glyphs are), and a reach that
    // holds at any turn.
    const double cx = x_Global + boxX_ * cos_Global - boxY_ * sin_Global;
    const double cy = y_Global + boxX_ * sin_Global + boxY_ * cos_Global;
    // A turned box reaches at most half width plus half height along either axis. Half sizes 100
    // and 12 at scale 1 give 112, so the field counts as off screen once cx passes 862 or falls
    // below -112.
    const double m = (boxHalfW_ + boxHalfH_) * std::fabs(scale_Global);
    return cx < -m || cy < -m || cx > 750 + m || cy > 480 + m;
}

void MTextField::render() {
    if (!visible) return;
    // The off-screen test needs the field's size, which only a layout gives: a field anchored
    // off screen whose text reaches the screen is drawn from its first frame on.
    if (needsLayout_) {
        checkBuffersAndUpdateView();
        // The layout has just changed the sizes, so the values recalcGlobals derived from the
        // earlier ones are replaced.
        w_Global = fieldWidth / 2 * scale_Global;
        h_Global = fullHeight / 2 * scale_Global;
    }
    if (outOfScreen()) return;
    if (!contextUsable()) return;
    if (Context::currentPROGRAMM != Context::D_TEXT_PROGRAMM) setTextProgramm();
    // onSceneHide takes the buffer away without marking the layout as stale, so a field that is
    // drawn again gets a new buffer and a fresh upload here.
    if (!vertexBuffer_) checkBuffersAndUpdateView();
    if (triangles_ == 0 || !currentFont_) return;
    auto texture = textureOf(currentFont_->texture);
    if (!texture) return;
    platform::RenderContext& c = *Context::context;
    // The outline fades with borderAlpha and the parent's alpha, not with the field's own alpha.
    // Code that fades a field must therefore change borderAlpha too, as FlyText does.
    const double parentAlpha = parent ? parent->alpha_Global : 1;
    const float vc[8] = {static_cast<float>(x_Global),     static_cast<float>(y_Global + 0.5),
                         static_cast<float>(scaleX),       static_cast<float>(scaleY),
                         static_cast<float>(sin_Global),   static_cast<float>(cos_Global),
                         static_cast<float>(alpha_Global), 0};
    const float fc[8] = {static_cast<float>(colR),    static_cast<float>(colG),
                         static_cast<float>(colB),    static_cast<float>(alpha_Global),
                         static_cast<float>(borderR), static_cast<float>(borderG),
                         static_cast<float>(borderB), static_cast<float>(borderAlpha * parentAlpha)};
    c.setProgramConstants(platform::ProgramType::Vertex, 24, vc, 2);
    c.setProgramConstants(platform::ProgramType::Fragment, 0, fc, 2);
    // Streams 0 and 1 are rebound below, so the recorded buffer number no longer holds.
    Context::currentVB = -1;
    c.setTextureAt(0, texture);
    c.setVertexBufferAt(0, vertexBuffer_, 0, platform::VertexFormat::Float2);
    c.setVertexBufferAt(1, vertexBuffer_, 2, platform::VertexFormat::Float2);
    c.drawTriangles(shared().indices, 0, triangles_);
}

// To be called after the font list changes, because currentFont_ points into that list.
void MTextField::resetFonts() {
    for (MTextField* f : shared().all) {
        f->pickFont();
        f->needsLayout_ = true;
    }
}

// Gives back the buffers of all fields, shown or not; render fetches one again for a field that is
// still drawn.
void MTextField::onSceneHide() {
    for (MTextField* f : shared().all)
        f->giveBackBuffer();
}

size_t MTextField::pooledBuffers() {
    return shared().pool.size();
}

// Rebuilds what belongs to the graphics context. Pooled and owned buffers come from the earlier
// context, so they are dropped, and each field is marked for a new layout and upload.
void MTextField::initContext() {
    Shared& s = shared();
    std::vector<uint16_t> list(static_cast<size_t>(MAX_TEXT_LEN) * 6);
    for (int k = 0; k < MAX_TEXT_LEN; ++k) {
        const uint16_t b = static_cast<uint16_t>(4 * k);
        // Two triangles share the corners b + 1 and b + 2: glyph 1 starts at vertex 4 and gives 6,
        // 5, 4 and 5, 6, 7. Glyph k thus fills indices 6k to 6k + 5, and drawing the first
        // triangles_ triangles covers exactly the laid-out glyphs.
        const uint16_t q[6] = {
            static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1), b,
            static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
        std::copy(q, q + 6, list.begin() + k * 6);
    }
    s.indices = Context::createIndexBuffer(static_cast<int>(list.size()));
    s.indices->uploadFromVector(list, 0, static_cast<int>(list.size()));
    s.program = Context::createProgramm(kVertexProgram, kFragmentProgram);
    s.pool.clear();
    for (MTextField* f : s.all) {
        if (f->vertexBuffer_) {
            try {
                f->vertexBuffer_->dispose();
            } catch (...) {
                // the old context may already be gone; the buffer is dropped anyway
            }
            f->vertexBuffer_.reset();
        }
        f->needsLayout_ = true;
    }
}

void MTextField::setTextProgramm() {
    Context::context->setProgram(shared().program);
    // The record must change together with the program, since render skips the switch when it
    // already names the text program.
    Context::currentPROGRAMM = Context::D_TEXT_PROGRAMM;
}

// ---- FlyText ------------------------------------------------------------------------

namespace {
// The floating message as a call path reaches it: one text, the default place and object.
FlyText* flyTextFromPath(const std::string& text) {
    // A function pointer carries no default arguments, so this wrapper supplies them.
    return FlyText::flyText(text);
}
} // namespace

VELLORUM_REFLECT(engine::FlyText, "engine.FlyText", engine::MTextField,
                 V_FIELD(holdCounter).method("flyText", &flyTextFromPath))

namespace {
// The modal dialog when one is shown, otherwise the current scene.
MDisplayObjectContainer* stageLayer() {
    if (MStage::modalDialog) return MStage::modalDialog;
    return MStage::currentScene;
}
} // namespace

MDisplayObjectContainer* (*FlyText::messageLayer)() = &stageLayer;

void FlyText::newPreConstruction() {
    MTextField::newPreConstruction();
    holdCounter = 0;
}

// Throws when the library is not ready or the object is of another class, and returns null when
// there is no layer to show the message in. The caller gets a pointer to an object that removes
// itself later, in update.
FlyText* FlyText::flyText(const std::string& text, double x, double y, const std::string& objectName) {
    auto& loader = MDisplayObjectContainer::libraryLoader();
    if (!loader) throw std::logic_error("flyText: the object library is not ready");
    MDisplayObject* o = loader(objectName);
    auto* f = dynamic_cast<FlyText*>(o);
    if (!f) {
        // The object was already made, so it is removed before the throw.
        if (o) o->remove();
        throw std::invalid_argument("flyText: library object \"" + objectName +
                                    "\" is not an engine.FlyText");
    }
    f->setText(text);
    // Six steps for each 16-bit unit: "Hello" holds for 30. The count also runs during the
    // fade-in.
    f->holdCounter = static_cast<int32_t>(system::text::toUtf16(text).size()) * 6;
    // The margin below needs fieldWidth, which only a layout gives.
    f->checkBuffersAndUpdateView();
    // A field 200 wide gets a margin of 105, which keeps x between 105 and 645.
    const double margin = f->fieldWidth / 2 + 5;
    // a text wider than the screen keeps the left bound
    x = std::max(margin, std::min(x, 750 - margin));
    f->alpha = 0;
    f->borderAlpha = 0;
    f->x = x;
    f->y = y;
    MDisplayObjectContainer* layer = messageLayer ? messageLayer() : nullptr;
    if (!layer) {
        // nothing is shown that could hold the message
        f->remove();
        return nullptr;
    }
    layer->addChild(f);
    // Done after addChild, so the screen values already follow the new parent.
    f->recalcGlobals();
    return f;
}

// One step of the message: up by one unit, then fade. Alpha climbs by 0.2 to full in about five
// steps and, once the hold is over, falls by 0.05 for about twenty until the object removes
// itself.
void FlyText::update() {
    y -= 1;
    holdCounter -= 1;
    if (holdCounter <= 0) {
        alpha -= 0.05;
        borderAlpha = alpha;
        if (alpha <= 0) remove();
    } else if (alpha < 1) {
        alpha += 0.2;
        borderAlpha = alpha;
    }
}

} // namespace engine
