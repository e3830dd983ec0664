// Fill sprites: shift wrapping per step, and what one drawing hands the GPU.
#include <gtest/gtest.h>

#include "engine/MFillSprite.h"
#include "support/GpuFixture.h"

using engine::Context;
using engine::MFillSprite;
using engine::system::ClassTable;

namespace {
class FillSpriteTest : public testgpu::GpuTest {};
} // namespace

TEST_F(FillSpriteTest, ShiftMovesByItsSpeedAndWraps) {
    auto* f = ClassTable::make<MFillSprite>();
    EXPECT_EQ(f->x_repeat, 2);
    EXPECT_EQ(f->x_shift_speed, 0.002);
    // One step gives 0.1 - 0.3 = -0.2, which wraps to 0.8. The y shift starts at 0 and after three
    // steps has gone 3 x 0.45 = 1.35, which wraps to 0.35.
    f->x_shift = 0.1;
    f->x_shift_speed = -0.3;
    f->y_shift_speed = 0.45;
    f->updateInner();
    EXPECT_NEAR(f->x_shift, 0.8, 1e-12);
    f->updateInner();
    f->updateInner();
    EXPECT_NEAR(f->y_shift, 0.35, 1e-12);
    f->remove();
}

TEST_F(FillSpriteTest, DrawsOneRepeatingQuadWithItsOffsets) {
    addTexture(1, 64, 32);
    auto* f = ClassTable::make<MFillSprite>();
    f->animation = 1;
    f->x = 300;
    f->y = 200;
    f->scaleX = 2;
    f->x_repeat = 3;
    f->y_repeat = 0.5;
    f->x_shift = 0.25;
    // The position and scale set above reach the drawing through the global values, so these are
    // worked out before render().
    f->recalcGlobals();
    Context::currentVB = -1; // something else drew last
    const size_t before = ctx->draws().size();
    f->render();
    auto draws = drawsSince(before);
    // Stops the test here if the count is wrong, as the next line reads the first draw.
    ASSERT_EQ(draws.size(), 1u);
    const auto& d = *draws[0];
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(d.problems.empty()) << d.problems.front();
    EXPECT_EQ(Context::currentPROGRAMM, Context::D_FILL_PROGRAMM);
    EXPECT_EQ(Context::currentVB, Context::D_SPRITE_BUFFER);
    EXPECT_EQ(d.numTriangles, 2);
    // The two constants carry the half-sizes and the shift with the repeats.
    auto vc24 = d.vc(24), vc26 = d.vc(26);
    EXPECT_FLOAT_EQ(vc24[2], 128); // half-width: scaleX x textureW
    EXPECT_FLOAT_EQ(vc24[3], 32);
    EXPECT_FLOAT_EQ(vc26[0], 0.25f);
    EXPECT_FLOAT_EQ(vc26[2], 3);
    EXPECT_FLOAT_EQ(vc26[3], 0.5f);
    // the far corner samples 3 repeats across plus the shift
    float maxU = 0;
    for (const auto& v : d.vertices)
        maxU = std::max(maxU, v.varyings[0][0]);
    EXPECT_FLOAT_EQ(maxU, 3.25f);
    f->remove();
}
