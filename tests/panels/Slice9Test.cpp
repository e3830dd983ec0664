// Nine-slice panels drawn through the recording context: where the corners
// land, when the geometry is rebuilt, buffer pooling and context loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/MSlice9.h"
#include "support/GpuFixture.h"

using engine::MSlice9;
using engine::system::ClassTable;

namespace {

class Slice9Test : public testgpu::GpuTest {
  protected:
    void SetUp() override {
        GpuTest::SetUp();
        addTexture(10, 32, 32); // a 64 by 64 panel picture
        addTexture(10, 16, 16); // its second frame
    }
    MSlice9* panel(double sx, double sy) {
        auto* p = ClassTable::make<MSlice9>();
        p->animation = 10;
        p->scaleX = sx;
        p->scaleY = sy;
        p->x = 375;
        p->y = 240;
        p->recalcGlobals();
        return p;
    }
    // Distinct screen x and y of the drawn grid (logical units).
    static void gridLines(const platform::DrawRecord& d, std::set<long>& xs, std::set<long>& ys) {
        for (const auto& v : d.vertices) {
            xs.insert(std::lround((v.position[0] + 1) * 375));
            ys.insert(std::lround((1 - v.position[1]) * 240));
        }
    }
};

} // namespace

TEST_F(Slice9Test, CornersKeepTheirSizeOnScreen) {
    MSlice9* p = panel(2, 1);
    const size_t before = ctx->draws().size();
    p->render();
    auto draws = drawsSince(before);
    ASSERT_EQ(draws.size(), 1u);
    const auto& d = *draws[0];
    EXPECT_TRUE(d.problems.empty()) << d.problems.front();
    EXPECT_EQ(d.numTriangles, 18);
    std::set<long> xs, ys;
    gridLines(d, xs, ys);
    // 128 by 64 around (375, 240): corners 16, edges 96 across and 32 down
    EXPECT_EQ(xs, (std::set<long>{311, 327, 423, 439}));
    EXPECT_EQ(ys, (std::set<long>{208, 224, 256, 272}));
    EXPECT_DOUBLE_EQ(p->w_Global, 64);
    EXPECT_DOUBLE_EQ(p->h_Global, 32);
    p->remove();
}

TEST_F(Slice9Test, RebuildsOnlyWhenAScaleChanges) {
    MSlice9* p = panel(1, 1);
    p->render();
    const long long n = p->rebuilds();
    p->render();
    p->x = 100;
    p->recalcGlobals();
    p->render();
    EXPECT_EQ(p->rebuilds(), n);
    p->scaleY = 1.5;
    p->recalcGlobals();
    p->render();
    p->render();
    EXPECT_EQ(p->rebuilds(), n + 1);
    p->frame = 1; // another member of the same set keeps the geometry
    p->recalcGlobals();
    p->render();
    EXPECT_EQ(p->rebuilds(), n + 1);
    p->remove();
}

TEST_F(Slice9Test, FrameBeyondTheSetShowsTheLastMember) {
    MSlice9* p = panel(1, 1);
    p->frame = 5;
    p->recalcGlobals();
    EXPECT_DOUBLE_EQ(p->w_Global, 16);
    p->animation = 99; // no such set: nothing to draw
    p->recalcGlobals();
    EXPECT_EQ(p->currentTexture(), nullptr);
    EXPECT_EQ(p->w_Global, 0);
    const size_t before = ctx->draws().size();
    p->render();
    EXPECT_EQ(ctx->draws().size(), before);
    p->remove();
}

TEST_F(Slice9Test, BuffersArePooledAndMadeAgainAfterALoss) {
    MSlice9* a = panel(1, 1);
    MSlice9* b = panel(2, 2);
    a->render();
    b->render();
    const int made = ctx->resourcesCreated();
    MSlice9::onSceneHide();
    EXPECT_FALSE(a->hasVertexBuffer());
    a->render();
    b->render();
    EXPECT_EQ(ctx->resourcesCreated(), made);
    newContext();
    a->recalcGlobals();
    const size_t before = ctx->draws().size();
    a->render();
    ASSERT_EQ(ctx->draws().size(), before + 1);
    EXPECT_TRUE(ctx->allProblems().empty()) << ctx->allProblems().front();
    a->remove();
    b->remove();
}
