// The hide tween: takes the object's place, fades and shrinks it, destroys both.
#include <gtest/gtest.h>

#include "engine/MButton.h"
#include "engine/MDisplayObjectContainer.h"
#include "engine/tween/HideTween.h"

using engine::MDisplayObject;
using engine::MDisplayObjectContainer;
using engine::system::ClassTable;
using engine::tween::HideTween;

// The siblings on both sides of o show that the tween goes into o's own slot and is not added at
// the end of the list.
TEST(HideTweenTest, FadesShrinksAndRemoves) {
    auto* box = ClassTable::make<MDisplayObjectContainer>();
    auto* before = ClassTable::make<MDisplayObject>();
    auto* o = ClassTable::make<MDisplayObject>();
    auto* after = ClassTable::make<MDisplayObject>();
    box->addChild(before);
    box->addChild(o);
    box->addChild(after);
    o->x = 40;
    o->y = 30;
    HideTween* t = HideTween::hideIt(o);
    ASSERT_NE(t, nullptr);
    // the tween took o's place in the drawing order and its position
    ASSERT_EQ(box->childrens.size(), 3u);
    EXPECT_EQ(box->childrens[1], t);
    EXPECT_EQ(o->parent, t);
    EXPECT_EQ(t->x, 40);
    // The tween now carries the position, so o's own must become 0 or the offset would count
    // twice.
    EXPECT_EQ(o->x, 0);
    t->updateInner();
    EXPECT_NEAR(t->alpha, 0.95, 1e-12);
    EXPECT_NEAR(t->scale, 0.9, 1e-12);
    // 0 stands for not seen yet. Step 1 was made above, so the loop starts at 2, and its bound of
    // 25 leaves room beyond the expected 20.
    int scaleZeroAt = 0, goneAt = 0;
    for (int step = 2; step <= 25; ++step) {
        t->updateInner();
        // This is checked before the scale is read, since a tween in the free list is finished and
        // must not be stepped again.
        if (t->isInFreeList()) {
            goneAt = step;
            break;
        }
        if (t->scale == 0 && !scaleZeroAt) scaleZeroAt = step;
    }
    // The scale is already one step ahead after step 1, 0.9 against 0.95, and so reaches 0 one
    // step before the alpha does: 20 steps of 0.05 use up the alpha.
    EXPECT_EQ(scaleZeroAt, 19);
    EXPECT_EQ(goneAt, 20);
    EXPECT_TRUE(o->isInFreeList());
    EXPECT_EQ(box->childrens.size(), 2u);
    box->remove();
}

TEST(HideTweenTest, WaitsOutItsDelay) {
    auto* box = ClassTable::make<MDisplayObjectContainer>();
    auto* o = ClassTable::make<MDisplayObject>();
    box->addChild(o);
    // Four steps of fading after three of waiting: the first three updates leave the alpha at 1,
    // and the fourth takes off 1 / 4.
    HideTween* t = HideTween::hideIt(o, 4, 3);
    for (int i = 0; i < 3; ++i)
        t->updateInner();
    EXPECT_EQ(t->alpha, 1);
    t->updateInner();
    EXPECT_EQ(t->alpha, 0.75);
    EXPECT_EQ(HideTween::hideIt(ClassTable::make<MDisplayObject>()), nullptr); // nothing to take the place of
    box->remove();
}

TEST(HideTweenTest, ButtonStaysDisabledWhileItFades) {
    auto* box = ClassTable::make<MDisplayObjectContainer>();
    auto* b = ClassTable::make<engine::MButton>();
    box->addChild(b);
    ASSERT_TRUE(b->isEnabled());
    HideTween* t = HideTween::hideIt(b, 10);
    EXPECT_FALSE(b->isEnabled());
    // Five of ten steps leave the fade half done, so the button is checked while it is still
    // partly visible.
    for (int i = 0; i < 5; ++i)
        t->updateInner();
    EXPECT_FALSE(b->isEnabled());
    EXPECT_GT(t->alpha, 0);
    box->remove();
}
