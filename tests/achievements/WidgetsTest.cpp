// The scroll layer and the selection highlighter on their own: drag, elastic edges, gliding to a
// child, and brackets following the selected object.
#include <gtest/gtest.h>

#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/MStage.h"
#include "engine/achievements/MScrollLayer.h"
#include "engine/achievements/MSelectionHighlighter.h"

using engine::MButton;
using engine::MDisplayObjectContainer;
using engine::MSprite;
using engine::MStage;
using engine::achievements::MScrollLayer;
using engine::achievements::MSelectionHighlighter;
using engine::system::ClassTable;

namespace {

class Widgets : public ::testing::Test {
  protected:
    MDisplayObjectContainer* root = nullptr;
    void SetUp() override {
        MStage::scrollX = MStage::scrollY = 0;
        root = ClassTable::make<MDisplayObjectContainer>();
        root->recalcGlobals();
    }
    void TearDown() override {
        root->remove();
        MStage::scrollX = MStage::scrollY = 0;
    }
    MScrollLayer* tallLayer() {
        auto* layer = ClassTable::make<MScrollLayer>();
        layer->fullArea = {0, 0, 750, 1000};
        root->addChild(layer);
        return layer;
    }
    // One logic step of the tree, with the stage's drag decay as the stage applies it.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            root->updateChildsAndGlobalVars();
    }
};

TEST_F(Widgets, aScrollLayerScrollsItsContentUpToTheBottomEdgeAndSpringsBackFromBothEnds) {
    MScrollLayer* layer = tallLayer();
    // Dragged upward hard for a long time: it ends at -520, where the window's bottom meets the content's.
    for (int i = 0; i < 600; ++i) {
        layer->scrollDown();
        step();
    }
    for (int i = 0; i < 200; ++i) {
        MStage::scrollY = 0;
        step();
    }
    EXPECT_NEAR(layer->y, -520, 1.0);

    // Dragged down beyond the top: it springs back to 0.
    layer->y = 60;
    for (int i = 0; i < 200; ++i) {
        MStage::scrollY = 0;
        step();
    }
    EXPECT_NEAR(layer->y, 0, 1.0);
}

TEST_F(Widgets, aScrollLayerGlidesToAChildKeptInsideTheContentAndRunsTheArrivalOnce) {
    MScrollLayer* layer = tallLayer();
    auto* far = ClassTable::make<MSprite>();
    far->y = 900; // the centre would need y -660; the content stops it at -520
    layer->addChild(far);
    int arrivals = 0;
    layer->scrollTo(far, [&] { ++arrivals; });
    EXPECT_DOUBLE_EQ(layer->targetY, -520);
    EXPECT_DOUBLE_EQ(layer->targetX, 0);
    for (int i = 0; i < 400 && layer->scrolling; ++i)
        step();
    EXPECT_FALSE(layer->scrolling);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(layer->y, -520, 8);
    step(100);
    EXPECT_EQ(arrivals, 1);

    // A child by name, then no object: scrolling stops at once with no speed left.
    far->name = "far";
    layer->y = 0;
    layer->scrollToChild("far");
    EXPECT_TRUE(layer->scrolling);
    layer->scrollTo(nullptr);
    EXPECT_FALSE(layer->scrolling);
    EXPECT_EQ(MStage::scrollY, 0);
    layer->scrollToChild("nobody");
    EXPECT_FALSE(layer->scrolling);
}

TEST_F(Widgets, aGlideStopsWhereAWindowOffTheScreensCornerMeetsTheContent) {
    // A shelf seen through a window right of a side panel and under a top bar.
    struct Case {
        double childX, childY;
        double targetX, targetY;
    };
    const Case cases[] = {{300, 100, 0, 46}, {680, 200, 0, 40}, {300, 900, 0, -200}};
    MScrollLayer* layer = tallLayer();
    layer->visibleArea = {250, 46, 500, 434};
    layer->fullArea = {250, 0, 500, 680};
    auto* child = ClassTable::make<MSprite>();
    layer->addChild(child);
    for (const auto& c : cases) {
        child->x = c.childX;
        child->y = c.childY;
        layer->scrollTo(child);
        EXPECT_DOUBLE_EQ(layer->targetX, c.targetX) << c.childX << "," << c.childY;
        EXPECT_DOUBLE_EQ(layer->targetY, c.targetY) << c.childX << "," << c.childY;
    }
    // Where it stops, the elastic edges leave it there.
    layer->scrollTo(nullptr);
    layer->x = 0;
    layer->y = 46;
    step(60);
    EXPECT_NEAR(layer->y, 46, 1e-9);
    EXPECT_NEAR(layer->x, 0, 1e-9);
}

TEST_F(Widgets, anInvisibleScrollLayerStandsStill) {
    MScrollLayer* layer = tallLayer();
    layer->visible = false;
    layer->y = 60;
    MStage::scrollY = -16;
    step(10);
    EXPECT_EQ(layer->y, 60);
}

TEST_F(Widgets, theHighlighterBracketsAButtonsRectangleAndFadesWithTheSelection) {
    auto* hl = ClassTable::make<MSelectionHighlighter>();
    for (auto** corner : {&hl->lt, &hl->rt, &hl->lb, &hl->rb}) {
        *corner = ClassTable::make<MSprite>();
        hl->addChild(*corner);
    }
    hl->alpha = 0;
    auto* layer = ClassTable::make<MDisplayObjectContainer>();
    layer->x = -100;
    auto* button = ClassTable::make<MButton>();
    button->x = 300;
    button->y = 200;
    button->rect = {-40, -30, 80, 60};
    layer->addChild(button);
    root->addChild(layer);
    root->addChild(hl);

    hl->select(button);
    step(3);
    EXPECT_NEAR(hl->alpha, 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(hl->x, 200); // the button's place on screen, through its parent's offset
    EXPECT_DOUBLE_EQ(hl->y, 200);
    EXPECT_DOUBLE_EQ(hl->lt->x, -40);
    EXPECT_DOUBLE_EQ(hl->lt->y, -30);
    EXPECT_DOUBLE_EQ(hl->rb->x, 40);
    EXPECT_DOUBLE_EQ(hl->rb->y, 30);
    EXPECT_DOUBLE_EQ(hl->rt->x, 40);
    EXPECT_DOUBLE_EQ(hl->lb->y, 30);
    step(20);
    EXPECT_DOUBLE_EQ(hl->alpha, 1);

    // Another object that is not a button: its half sizes.
    auto* plain = ClassTable::make<MSprite>();
    plain->w_Global = -25;
    plain->h_Global = 15;
    plain->x_Global = 10;
    plain->y_Global = 20;
    hl->select(plain);
    hl->updateInner();
    EXPECT_DOUBLE_EQ(hl->lt->x, -25);
    EXPECT_DOUBLE_EQ(hl->rb->y, 15);
    plain->remove();

    // The selected object destroyed counts as nothing selected: the brackets fade out.
    step(4);
    EXPECT_EQ(hl->selectedObject, nullptr);
    EXPECT_NEAR(hl->alpha, 0.6, 1e-9);
    hl->select(nullptr);
    EXPECT_FALSE(hl->isPlaying);
}

} // namespace
