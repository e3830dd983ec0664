// Live touch points and their owners.
#include "engine/system/TouchPoint.h"
#include "engine/MButton.h"

#include <gtest/gtest.h>

using engine::MButton;
using engine::system::ClassTable;
using engine::system::TouchPoint;

namespace {

// The live points and the unowned touch are static and outlast a test, so the fixture clears them
// on both sides of each one.
class Touches : public ::testing::Test {
  protected:
    void SetUp() override { TouchPoint::clear(); }
    void TearDown() override {
        // Clearing first unlinks b from its touch while b is still in use; only then is the button
        // given up.
        TouchPoint::clear();
        b->remove();
    }
    MButton* b = ClassTable::make<MButton>();
};

TEST_F(Touches, BeginMoveEndWithOwner) {
    TouchPoint* p = TouchPoint::touchBegin(7, 10, 20, b);
    EXPECT_EQ(b->ownedTouch, p);
    EXPECT_EQ(TouchPoint::unownedTouch, nullptr);
    TouchPoint::touchMove(7, 30, 45);
    TouchPoint::touchMove(99, 0, 0); // not live: ignored
    // The start stays at the press (10, 20) while X and Y follow the move to (30, 45).
    EXPECT_EQ(p->startX, 10);
    EXPECT_EQ(p->startY, 20);
    EXPECT_EQ(p->X, 30);
    EXPECT_EQ(p->Y, 45);
    EXPECT_EQ(TouchPoint::getByID(7), p);
    TouchPoint::touchEnd(99);
    EXPECT_EQ(TouchPoint::allPoints.size(), 1u);
    TouchPoint::touchEnd(7);
    EXPECT_EQ(b->ownedTouch, nullptr);
    EXPECT_TRUE(TouchPoint::allPoints.empty());
    EXPECT_EQ(TouchPoint::getByID(7), nullptr);
}

TEST_F(Touches, SameIdReplacesAndPointsAreRecycled) {
    TouchPoint* first = TouchPoint::touchBegin(1, 0, 0, nullptr);
    EXPECT_EQ(TouchPoint::unownedTouch, first);
    // Id 1 is still live here, so its old point is dropped first, which also empties unownedTouch;
    // the list stays at one entry.
    TouchPoint* second = TouchPoint::touchBegin(1, 5, 5, b);
    EXPECT_EQ(second, first); // the freed point is taken again
    EXPECT_EQ(TouchPoint::allPoints.size(), 1u);
    EXPECT_EQ(TouchPoint::unownedTouch, nullptr);
    EXPECT_EQ(second->owner, b);
    // With this unowned point beside the one b owns, clear() has both kinds of link to reset.
    TouchPoint* other = TouchPoint::touchBegin(2, 1, 1, nullptr);
    TouchPoint::clear();
    EXPECT_TRUE(TouchPoint::allPoints.empty());
    EXPECT_EQ(b->ownedTouch, nullptr);
    EXPECT_EQ(TouchPoint::unownedTouch, nullptr);
    (void)other;
}

TEST_F(Touches, DestroyedButtonDropsItsTouch) {
    MButton* gone = ClassTable::make<MButton>();
    TouchPoint* p = TouchPoint::touchBegin(3, 0, 0, gone);
    gone->remove();
    // The point outlives its button: removal cuts the link on both sides, and the touch stays live
    // until its own end.
    EXPECT_EQ(p->owner, nullptr);
    EXPECT_EQ(gone->ownedTouch, nullptr);
    TouchPoint::touchEnd(3); // must not touch the recycled button
    EXPECT_TRUE(TouchPoint::allPoints.empty());
}

} // namespace
