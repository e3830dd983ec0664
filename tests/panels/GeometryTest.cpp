// Nine-slice panel geometry and fill sprite shift wrapping.
#include <gtest/gtest.h>

#include <set>

#include "engine/MSlice9Grid.h"

using namespace engine;

namespace {
// Piece sizes in logical units of a panel with half-size (hw, hh).
struct Pieces {
    double cornerW, cornerH, edgeW, edgeH;
};
Pieces pieces(double textureW, double textureH, double sx, double sy) {
    std::array<float, 64> g{};
    slice9Grid(sx, sy, g);
    const double hw = sx * textureW, hh = sy * textureH;
    auto X = [&](int col) { return g[static_cast<size_t>(col * 4)] * hw; };
    auto Y = [&](int row) { return g[static_cast<size_t>(row * 16 + 1)] * hh; };
    return {X(1) - X(0), Y(1) - Y(0), X(2) - X(1), Y(2) - Y(1)};
}
} // namespace

TEST(Slice9Geometry, CornersKeepTheirSize) {
    struct Case {
        double sx, sy;
        Pieces expect;
    };
    // a 64 by 64 texture: textureW = textureH = 32
    const Case cases[] = {
        {2, 1, {16, 16, 96, 32}}, // 128 by 64: edges 96 by 16, sides 16 by 32, centre 96 by 32
        {1, 1, {16, 16, 32, 32}}, // unstretched
        {4, 3, {16, 16, 224, 160}},
        {0.25, 1, {16, 16, -16, 32}}, // below 0.5 the inner columns cross over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "x" << c.sy);
        Pieces p = pieces(32, 32, c.sx, c.sy);
        EXPECT_NEAR(p.cornerW, c.expect.cornerW, 1e-4);
        EXPECT_NEAR(p.cornerH, c.expect.cornerH, 1e-4);
        EXPECT_NEAR(p.edgeW, c.expect.edgeW, 1e-4);
        EXPECT_NEAR(p.edgeH, c.expect.edgeH, 1e-4);
    }
}

TEST(Slice9Geometry, TextureIsCutAtQuarters) {
    std::array<float, 64> g{};
    slice9Grid(3, 5, g);
    const float t[4] = {0, 0.25f, 0.75f, 1};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(g[static_cast<size_t>((r * 4 + c) * 4 + 2)], t[c]);
            EXPECT_EQ(g[static_cast<size_t>((r * 4 + c) * 4 + 3)], t[r]);
        }
}

TEST(Slice9Geometry, IndexListCoversEveryCellWithTwoTriangles) {
    const auto& idx = slice9Indices();
    ASSERT_EQ(idx.size(), 54u);
    EXPECT_EQ(idx[0], 4);
    EXPECT_EQ(idx[18], 8); // second row of cells starts at vertex 4 + 4
    EXPECT_EQ(idx[53], 15);
    // each of the 9 cells (top-left vertex v) gets the triangles {v+4, v+1, v} and {v+1, v+4, v+5}
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            int v = row * 4 + col;
            size_t t = static_cast<size_t>(row * 18 + col * 6);
            std::set<int> a(idx.begin() + static_cast<long>(t), idx.begin() + static_cast<long>(t) + 3);
            std::set<int> b(idx.begin() + static_cast<long>(t) + 3, idx.begin() + static_cast<long>(t) + 6);
            std::set<int> quad = {v, v + 1, v + 4, v + 5};
            for (int i : a)
                EXPECT_TRUE(quad.count(i));
            for (int i : b)
                EXPECT_TRUE(quad.count(i));
            EXPECT_NE(a, b);
        }
}

TEST(FillShift, StaysInUnitRange) {
    EXPECT_NEAR(wrapShift(0.1, -0.3), 0.8, 1e-12);
    EXPECT_NEAR(wrapShift(0.9, 0.2), 0.1, 1e-12);
    EXPECT_EQ(wrapShift(0.5, 0.5), 0.0); // exactly 1 wraps to 0
    // A step that lands a hair below 0 must not round up to 1 when wrapped.
    struct Case {
        double shift, speed;
    };
    for (Case c : {Case{0.1, -0.10000000000000002}, Case{0.3, -0.30000000000000004}, Case{0.0, -1e-18}}) {
        double s = wrapShift(c.shift, c.speed);
        EXPECT_GE(s, 0) << c.shift << " " << c.speed;
        EXPECT_LT(s, 1) << c.shift << " " << c.speed;
    }
    for (double speed : {0.002, -0.002, 0.37, -0.37, 0.999, -0.999}) {
        double s = 0;
        for (int i = 0; i < 1000; ++i) {
            s = wrapShift(s, speed);
            ASSERT_GE(s, 0) << speed;
            ASSERT_LT(s, 1) << speed;
        }
    }
}
