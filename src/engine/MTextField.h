#pragma once
// Text drawn from a bitmap font: one string laid out in one font (alignment,
// letter spacing, line breaks, at most 48 glyphs), kept as glyph quads in a
// vertex buffer of its own and drawn in one call, the font texture's red
// channel in the fill colour and its green channel in the outline colour.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/MDisplayObject.h"
#include "engine/system/text/MFont.h"
#include "engine/system/text/TextLayout.h"

namespace platform {
class VertexBuffer;
class IndexBuffer;
class Program;
} // namespace platform

namespace engine {

class MTextField : public MDisplayObject {
    VELLORUM_CLASS(MTextField)

    // The program texts, exactly as written (the tests assemble these same texts).
    static const char* const VERTEX_PROGRAMM;
    static const char* const FRAGMENT_PROGRAMM;

    static constexpr int MAX_TEXT_LEN = system::text::MAX_TEXT_LEN;
    static constexpr int LEFT = system::text::LEFT;
    static constexpr int CENTER = system::text::CENTER;
    static constexpr int RIGHT = system::text::RIGHT;

    MTextField();

    double colR = 1, colG = 1, colB = 1;
    double borderR = 0, borderG = 0, borderB = 0;
    double borderAlpha = 1;
    // Widest line and all lines, in logical units, after the last layout.
    double fieldWidth = 0;
    double fullHeight = 0;

    int32_t getAlign() const { return align_; }
    void setAlign(int32_t a);
    double getSpace() const { return space_; }
    void setSpace(double s);
    int32_t getFont() const { return font_; }
    void setFont(int32_t id);
    const std::string& getTranslatableID() const { return translatableID_; }
    void setTranslatableText(const std::string& key);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }

    // Lays the text out now, so fieldWidth and fullHeight are valid before the
    // first drawing.
    void checkBuffersAndUpdateView();
    bool needsLayout() const { return needsLayout_; }
    int triangleCount() const { return triangles_; }
    bool hasVertexBuffer() const { return vertexBuffer_ != nullptr; }
    const system::text::MFont* currentFont() const { return currentFont_; }
    // Number of layouts made so far (tests and benchmarks).
    long long layouts() const { return layouts_; }

    void newPreConstruction() override;
    void recalcGlobals() override;
    void render() override;
    // Whether the laid-out glyphs lie wholly off the screen, for every alignment and for text
    // running down over several lines (the anchor is not the text's middle in general).
    bool outOfScreen() override;

    static void resetFonts();
    static void onSceneHide();
    static void initContext();
    static void setTextProgramm();
    static size_t pooledBuffers();

  private:
    int32_t align_ = CENTER;
    static constexpr double DEFAULT_SPACE = -0.08;
    double space_ = DEFAULT_SPACE; // again at pre-construction: a recycled field keeps no old spacing
    int32_t font_ = 0;
    std::string translatableID_;
    std::string text_;
    bool needsLayout_ = true;
    int triangles_ = 0;
    long long layouts_ = 0;
    // The glyphs' box after the last layout, in the field's units: its middle and half sizes.
    double boxX_ = 0, boxY_ = 0, boxHalfW_ = 0, boxHalfH_ = 0;
    const system::text::MFont* currentFont_ = nullptr;
    std::shared_ptr<platform::VertexBuffer> vertexBuffer_;

    void pickFont();
    bool takeBuffer();
    void giveBackBuffer();
    void updateView();
};

// A text field that rises, fades in, holds and fades out by itself.
class FlyText : public MTextField {
    VELLORUM_CLASS(FlyText)

    // Steps left before the fade-out starts.
    int32_t holdCounter = 0;

    // Shows a floating message built from the library object `objectName`
    // (which must be a FlyText) in the dialog or the current scene.
    static FlyText* flyText(const std::string& text, double x = 375, double y = 240,
                            const std::string& objectName = "flyText");
    // Where flyText puts its messages; the stage sets it (dialog if shown, else
    // the current scene).
    static MDisplayObjectContainer* (*messageLayer)();

    void newPreConstruction() override;
    void update() override;
};

} // namespace engine
