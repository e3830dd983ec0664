// Text fields: layout in logical units, lazy layout, font choice, drawing with
// the text program, vertex buffer pooling, context loss; floating messages.
#include <gtest/gtest.h>

#include "engine/MDisplayObjectContainer.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "engine/system/Call.h"
#include "engine/system/text/MFont.h"
#include "support/GpuFixture.h"

using engine::FlyText;
using engine::MDisplayObjectContainer;
using engine::MTextField;
using engine::system::ClassTable;
using engine::system::text::MFont;

namespace {

// Three fonts; in font 0 "0" and "A" are 0.28 text units wide, "!" 0.16, height 0.8.
const char* kTable = R"(<fonts>
  <font id="0" texture="15">
    <c id="48" l="0.000000" r="0.035000" t="0.000000" b="0.100000"/>
    <c id="65" l="0.100000" r="0.135000" t="0.000000" b="0.100000"/>
    <c id="33" l="0.200000" r="0.220000" t="0.000000" b="0.100000"/>
  </font>
  <font id="1" texture="16"><c id="48" l="0" r="0.5" t="0" b="0.25"/><c id="33" l="0" r="0.1" t="0" b="0.25"/></font>
  <font id="2" texture="16"><c id="48" l="0" r="0.25" t="0" b="0.25"/><c id="33" l="0" r="0.1" t="0" b="0.25"/></font>
</fonts>)";

class TextFieldTest : public testgpu::GpuTest {
  protected:
    engine::MTexture* sheet = nullptr;
    // The base fixture is set up before the texture is added. All three fonts then get the one
    // sheet, although the table names textures 15 and 16, so a draw can be checked against a
    // single texture id.
    void SetUp() override {
        GpuTest::SetUp();
        sheet = addTexture(15, 256, 256);
        MFont::fonts = MFont::parse(kTable);
        for (MFont& f : MFont::fonts)
            f.texture = sheet;
        MTextField::resetFonts();
    }
    // Makes a field at (300, 200). Position is written to plain members, so recalcGlobals has to
    // follow each such change before the field is rendered. The caller removes the field.
    MTextField* field(const std::string& text, int align = MTextField::CENTER) {
        auto* f = ClassTable::make<MTextField>();
        f->setAlign(align);
        f->setText(text);
        f->x = 300;
        f->y = 200;
        f->recalcGlobals();
        return f;
    }
};

} // namespace

TEST_F(TextFieldTest, SizesAreInLogicalUnits) {
    MTextField* f = field("00\n0");
    f->checkBuffersAndUpdateView();
    // Two zeros with one overlap are 0.28 + 0.28 - 0.08 = 0.48 text units; at 48 logical units
    // each that is 23.04.
    EXPECT_NEAR(f->fieldWidth, 0.48 * 48, 1e-9);
    // A line advances 1.6 - 0.08 = 1.52 text units; two lines at 24 logical units each give 72.96.
    EXPECT_NEAR(f->fullHeight, 2 * (1.6 - 0.08) * 24, 1e-9);
    f->recalcGlobals();
    // The global extent is half the width, 11.52, measured from the centre.
    EXPECT_NEAR(f->w_Global, 0.24 * 48, 1e-9);
    f->remove();
}

TEST_F(TextFieldTest, LaysOutOnlyAfterAChange) {
    MTextField* f = field("A0");
    f->render();
    // The count is taken after the first render, so it already includes the first layout.
    const long long n = f->layouts();
    EXPECT_FALSE(f->needsLayout());
    // Setting an equal text must not mark the field as changed.
    f->setText("A0");
    f->render();
    EXPECT_EQ(f->layouts(), n);
    // 0.1 differs from the default spacing of -0.08, so this is a real change; the layout itself
    // waits for the next render.
    f->setSpace(0.1);
    EXPECT_TRUE(f->needsLayout());
    f->render();
    EXPECT_EQ(f->layouts(), n + 1);
    f->remove();
}

// The off-screen test uses the laid-out size: a field anchored off screen whose text reaches the
// screen is drawn at its first frame (before its first layout its size is still 0).
TEST_F(TextFieldTest, AFieldAnchoredOffScreenIsLaidOutBeforeTheCullingTest) {
    MTextField* reaching = field("00000000", MTextField::LEFT);
    reaching->x = -50; // 77 units of text reach to x 27
    reaching->recalcGlobals();
    // One zero is 0.28 * 48 = 13.44 units wide and so ends at x -46.56, left of the screen.
    MTextField* away = field("0", MTextField::LEFT);
    away->x = -60;
    away->recalcGlobals();
    const size_t before = ctx->draws().size();
    reaching->render();
    EXPECT_EQ(ctx->draws().size(), before + 1);
    away->render();
    EXPECT_EQ(ctx->draws().size(), before + 1) << "a field wholly off screen is still culled";
    reaching->remove();
    away->remove();
}

// Culling follows where the glyphs are, whatever the alignment: "00000000" is 80.64 units wide
// (from the anchor, around it or up to it) and 38.4 high; four lines run 128.64 down from the
// anchor's line top.
TEST_F(TextFieldTest, AFieldIsCulledOnlyWhenItsGlyphsAreOffScreenForEveryAlignment) {
    // Eight glyphs and seven overlaps: 8 * 0.28 - 7 * 0.08 = 1.68 text units, times 48.
    constexpr double W = 80.64;
    struct Case {
        const char* what;
        int align;
        const char* text;
        double x, y;
        bool drawn;
    };
    // The cases come in pairs around each screen edge. With LEFT, x = 10 - W puts the right edge
    // at 10, which is visible, and x = -30 - W puts it at -30. For the four lines, centres are
    // 36.48 apart and a line reaches 19.2 below its centre, so the last one ends 3 * 36.48 + 19.2
    // = 128.64 below y: at 8.64 for y = -120, and at -31.36 for y = -160.
    const Case cases[] = {
        {"left, reaching in at the left", MTextField::LEFT, "00000000", 10 - W, 200, true},
        {"left, wholly off at the left", MTextField::LEFT, "00000000", -30 - W, 200, false},
        {"left, reaching in at the right", MTextField::LEFT, "00000000", 740, 200, true},
        {"left, wholly off at the right", MTextField::LEFT, "00000000", 780, 200, false},
        {"centre, reaching in at the left", MTextField::CENTER, "00000000", 10 - W / 2, 200, true},
        {"centre, wholly off at the left", MTextField::CENTER, "00000000", -30 - W / 2, 200, false},
        {"centre, reaching in at the right", MTextField::CENTER, "00000000", 740 + W / 2, 200, true},
        {"centre, wholly off at the right", MTextField::CENTER, "00000000", 780 + W / 2, 200, false},
        {"right, reaching in at the left", MTextField::RIGHT, "00000000", 10, 200, true},
        {"right, wholly off at the left", MTextField::RIGHT, "00000000", -30, 200, false},
        {"right, reaching in at the right", MTextField::RIGHT, "00000000", 740 + W, 200, true},
        {"right, wholly off at the right", MTextField::RIGHT, "00000000", 780 + W, 200, false},
        {"four lines, the last reaching in at the top", MTextField::CENTER, "0\n0\n0\n0", 300, -120, true},
        {"four lines, wholly off at the top", MTextField::CENTER, "0\n0\n0\n0", 300, -160, false},
        {"four lines, the first reaching in at the bottom", MTextField::CENTER, "0\n0\n0\n0", 300, 470, true},
        {"four lines, wholly off at the bottom", MTextField::CENTER, "0\n0\n0\n0", 300, 520, false},
    };
    // Each case uses a newly made field, so its first render has to lay the text out before it can
    // decide; the second render decides from the stored size. Both must agree, which is why the
    // draw count grows by two or not at all.
    for (const Case& c : cases) {
        MTextField* f = field(c.text, c.align);
        f->x = c.x;
        f->y = c.y;
        f->recalcGlobals();
        const size_t before = ctx->draws().size();
        f->render();
        EXPECT_EQ(ctx->draws().size(), before + (c.drawn ? 1 : 0)) << c.what;
        f->render(); // laid out by now: the same answer
        EXPECT_EQ(ctx->draws().size(), before + (c.drawn ? 2 : 0)) << c.what << ", again";
        f->remove();
    }
}

TEST_F(TextFieldTest, ARecycledFieldStartsWithTheDefaultSpacing) {
    MTextField* f = field("00");
    f->setSpace(0.5);
    f->remove();
    // The field comes from the free list, so the 0.5 set in its former use must have been cleared
    // along the way.
    MTextField* again = ClassTable::make<MTextField>();
    ASSERT_EQ(again, f) << "the free list hands the same field back";
    EXPECT_EQ(again->getSpace(), -0.08);
    again->remove();
}

TEST_F(TextFieldTest, FontIdBeyondTheTableTakesTheLastFont) {
    struct Case {
        int asked, used;
    };
    // The table holds ids 0 to 2, so 7 becomes 2. getFont reports the font in use, not the number
    // asked for.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{7, 2}}) {
        MTextField* f = field("0");
        f->setFont(c.asked);
        EXPECT_EQ(f->getFont(), c.used);
        EXPECT_EQ(f->currentFont(), &MFont::fonts[static_cast<size_t>(c.used)]);
        f->remove();
    }
}

TEST_F(TextFieldTest, DrawsGlyphQuadsWithFillAndOutlineColours) {
    auto* parentBox = ClassTable::make<MDisplayObjectContainer>();
    // The parent's opacity has to be in its global values before the child works out its own from
    // them.
    parentBox->alpha = 0.5;
    parentBox->recalcGlobals();
    MTextField* f = field("0A", MTextField::LEFT);
    parentBox->addChild(f);
    f->colR = 1;
    f->colG = 0.5;
    f->colB = 0;
    f->borderR = 0.2;
    f->borderAlpha = 0.8;
    f->alpha = 0.6;
    f->recalcGlobals();
    const size_t before = ctx->draws().size();
    f->render();
    auto draws = drawsSince(before);
    ASSERT_EQ(draws.size(), 1u);
    const platform::DrawRecord& d = *draws[0];
    EXPECT_TRUE(d.problems.empty()) << d.problems.front();
    EXPECT_EQ(engine::Context::currentPROGRAMM, engine::Context::D_TEXT_PROGRAMM);
    EXPECT_EQ(engine::Context::currentVB, -1);
    // Two glyphs, each a quad of two triangles.
    EXPECT_EQ(d.numTriangles, 4);
    EXPECT_EQ(d.textures[0], platform::RecordingContext::idOf(sheet->t.get()));
    auto vc24 = d.vc(24);
    // The vertex constant carries the anchor and the scale: x as set, y half a unit below the
    // field's 200, then the 48 by 24 logical units of one text unit.
    EXPECT_FLOAT_EQ(vc24[0], 300);
    EXPECT_FLOAT_EQ(vc24[1], 200.5);
    EXPECT_FLOAT_EQ(vc24[2], 48);
    EXPECT_FLOAT_EQ(vc24[3], 24);
    // The fill alpha is 0.6 * 0.5 = 0.3, the field's times the parent's. The outline alpha is 0.8
    // * 0.5 = 0.4: the field's own 0.6 has no part in it, so a fading text must lower borderAlpha
    // as well.
    auto fc0 = d.fc(0), fc1 = d.fc(1);
    EXPECT_FLOAT_EQ(fc0[1], 0.5f);
    EXPECT_FLOAT_EQ(fc0[3], 0.3f); // the field's own alpha fades the fill
    EXPECT_FLOAT_EQ(fc1[0], 0.2f);
    EXPECT_FLOAT_EQ(fc1[3], 0.4f); // the outline by borderAlpha and the parent's opacity
    // The first glyph starts at the field's x: clip x of its left edge.
    ASSERT_FALSE(d.vertices.empty());
    // Starts beyond the clip range of -1 to 1, so the first vertex on screen replaces it.
    float minX = 10;
    for (const auto& v : d.vertices)
        minX = std::min(minX, v.position[0]);
    // 375 is half the 750 units of screen width: 300 / 375 - 1 = -0.2.
    EXPECT_NEAR(minX, 300.0 / 375 - 1, 1e-5);
    parentBox->remove();
}

TEST_F(TextFieldTest, BuffersGoBackToThePoolOnSceneHide) {
    MTextField* a = field("00");
    MTextField* b = field("0");
    a->render();
    b->render();
    // Both counts are taken once the two fields hold their buffers, so any later growth means that
    // a buffer was made anew.
    const int made = ctx->resourcesCreated();
    const size_t pooled = MTextField::pooledBuffers();
    // The fields stay alive and lose just their buffers; the next render has to fetch one from the
    // pool.
    MTextField::onSceneHide();
    EXPECT_FALSE(a->hasVertexBuffer());
    EXPECT_EQ(MTextField::pooledBuffers(), pooled + 2);
    a->render();
    b->render();
    EXPECT_EQ(ctx->resourcesCreated(), made); // reused, none made
    EXPECT_EQ(MTextField::pooledBuffers(), pooled);
    // The last draw is b's single glyph. A pooled buffer may have held the longer text before, and
    // none of that may be drawn.
    EXPECT_EQ(ctx->draws().back().numTriangles, 2);
    a->remove();
    b->remove();
}

TEST_F(TextFieldTest, DrawsAgainAfterAContextLoss) {
    MTextField* f = field("A00");
    f->render();
    // The vertex buffer belonged to the lost context, so the field must let go of it here and fill
    // a new one at the next render.
    newContext();
    EXPECT_FALSE(f->hasVertexBuffer());
    for (MFont& font : MFont::fonts)
        font.texture = sheet;
    const size_t before = ctx->draws().size();
    f->render();
    auto draws = drawsSince(before);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(ctx->allProblems().empty()) << ctx->allProblems().front();
    // Three glyphs of two triangles: the whole text is back, though it was not set again.
    EXPECT_EQ(draws[0]->numTriangles, 6);
    f->remove();
}

TEST_F(TextFieldTest, TranslatableKeyWithoutTextShowsTheKey) {
    MTextField* f = field("");
    // With no translation for the key, the key itself becomes the text, while the id is kept apart
    // from it.
    f->setTranslatableText("223,234,234");
    EXPECT_EQ(f->getText(), "223,234,234");
    EXPECT_EQ(f->getTranslatableID(), "223,234,234");
    f->remove();
}

TEST_F(TextFieldTest, EmptyTextDrawsNothing) {
    MTextField* f = field("");
    const size_t before = ctx->draws().size();
    f->render();
    EXPECT_EQ(ctx->draws().size(), before);
    f->remove();
}

namespace {
// Kept at namespace scope so that the lambda given to messageLayer can return it without a
// capture.
MDisplayObjectContainer* gLayer = nullptr;
}

TEST_F(TextFieldTest, FlyTextFadesInHoldsAndFadesOut) {
    gLayer = ClassTable::make<MDisplayObjectContainer>();
    // The loader decides the class by name: "flyText" gives a real message, any other name a plain
    // text field, which the refusal check further down relies on.
    engine::MDisplayObjectContainer::libraryLoader() =
        [](const std::string& name) -> engine::MDisplayObject* {
        if (name == "flyText") return ClassTable::make<FlyText>();
        return ClassTable::make<MTextField>();
    };
    // The default choice of layer is saved, because the last part of the test needs it back.
    auto stageLayer = FlyText::messageLayer;
    FlyText::messageLayer = [] { return gLayer; };

    FlyText* f = FlyText::flyText("0000000000", 375, 240);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->parent, gLayer);
    EXPECT_EQ(f->alpha, 0);
    int fullFrom = 0, fullTo = 0, fadeFrom = 0, goneAt = 0;
    // The bound of 100 steps ends the loop even if the message were never recycled.
    for (int step = 1; step <= 100 && !goneAt; ++step) {
        f->updateInner();
        // Checked before the other fields are read: a finished message has gone back to the free
        // list and its values no longer describe it.
        if (f->isInFreeList()) {
            goneAt = step;
            break;
        }
        if (f->alpha >= 1 && !fullFrom) fullFrom = step;
        if (f->alpha >= 1) fullTo = step;
        // Waiting for fullFrom keeps the steps of the fade-in, where alpha is below 1 too, from
        // counting as the fade-out.
        if (fullFrom && f->alpha < 1 && !fadeFrom) fadeFrom = step;
        EXPECT_EQ(f->borderAlpha, f->alpha);
        // The message rises one unit a step from its starting y of 240.
        EXPECT_DOUBLE_EQ(f->y, 240 - step);
    }
    // Opaque from step 5 to step 59, which is 55 steps; it fades from step 60 and is recycled
    // during step 79.
    EXPECT_EQ(fullFrom, 5);
    EXPECT_EQ(fullTo, 59);
    EXPECT_EQ(fadeFrom, 60);
    EXPECT_EQ(goneAt, 79);

    // x is kept inside the screen by half the width plus 5
    for (double asked : {0.0, 375.0, 750.0}) {
        FlyText* g = FlyText::flyText("AAAA", asked, 100);
        ASSERT_NE(g, nullptr);
        const double m = g->fieldWidth / 2 + 5;
        // An x of 0 moves right to m and 750 moves left to 750 - m, while 375 stays where it was
        // asked for.
        EXPECT_DOUBLE_EQ(g->x, std::clamp(asked, m, 750 - m));
        g->remove();
    }
    // game data reaches it by a call path with the message as its one argument
    const size_t shown = gLayer->childrens.size();
    // The literal is split after the separator's bytes because the f of flyText is a hex digit and
    // would otherwise be read as part of the \x9e escape. The second separator is followed by W
    // and needs no split.
    engine::system::call("engine.FlyText\xe2\x90\x9e"
                         "flyText\xe2\x90\x9eWAVE 3",
                         nullptr);
    ASSERT_EQ(gLayer->childrens.size(), shown + 1);
    auto* wave = dynamic_cast<FlyText*>(gLayer->childrens.back());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getText(), "WAVE 3");
    EXPECT_EQ(wave->holdCounter, 36);
    wave->remove();
    // a library object of another class is refused and recycled
    EXPECT_THROW(FlyText::flyText("x", 1, 1, "plain"), std::invalid_argument);
    gLayer->remove();

    // By default a message goes to the modal dialog when one is shown, else to the scene.
    FlyText::messageLayer = stageLayer;
    auto* scene = ClassTable::make<engine::MScene>();
    auto* dialog = ClassTable::make<MDisplayObjectContainer>();
    engine::MStage::currentScene = scene;
    // Made while no dialog is set, so the scene takes it; the next message finds both and must
    // prefer the dialog.
    FlyText* inScene = FlyText::flyText("A");
    engine::MStage::modalDialog = dialog;
    FlyText* inDialog = FlyText::flyText("A");
    EXPECT_EQ(inScene->parent, scene);
    EXPECT_EQ(inDialog->parent, dialog);
    // The stage's pointers are cleared before the two objects are removed, which also sets up the
    // case with nothing to hold a message.
    engine::MStage::modalDialog = nullptr;
    engine::MStage::currentScene = nullptr;
    EXPECT_EQ(FlyText::flyText("A"), nullptr); // nothing shown: nothing to hold it
    dialog->remove();
    scene->remove();
    // The loader is shared by the whole process, so it is emptied for the tests that follow.
    engine::MDisplayObjectContainer::libraryLoader() = nullptr;
}
