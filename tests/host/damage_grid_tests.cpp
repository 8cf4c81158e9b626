#include <gtest/gtest.h>

#include <vector>

#include "host/d3d8/common/damage_grid.h"

namespace {

using host::d3d8_core::DamageGrid;
using host::d3d8_core::PixelRect;

const int WIDTH = 200, HEIGHT = 100;  // 7 x 4 tiles, the last ones cut short
const PixelRect WHOLE{0, 0, WIDTH, HEIGHT};

struct Draw {
    PixelRect rect;
    uint64_t hash;
    bool bReplaces;  // drawn over whatever its pixels held
};

std::vector<PixelRect> Frame(DamageGrid& grid, const std::vector<Draw>& draws) {
    grid.BeginFrame(WIDTH, HEIGHT);
    for (const Draw& draw : draws) grid.Add(draw.rect, draw.hash, draw.bReplaces ? &draw.rect : nullptr);
    return grid.ChangedRects();
}

// Whether the pixel lies in one of the rectangles, and in one only.
int Covering(const std::vector<PixelRect>& rects, int x, int y) {
    int count = 0;
    for (const PixelRect& r : rects) count += x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
    return count;
}

TEST(DamageGrid, OnlyTheTilesADrawThatChangedMeetsAreDrawnAgain) {
    DamageGrid grid;
    const Draw background{WHOLE, 1, true};
    const std::vector<PixelRect> first = Frame(grid, {background, {{10, 10, 20, 20}, 2, false}});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].x1 - first[0].x0, WIDTH);
    EXPECT_TRUE(Frame(grid, {background, {{10, 10, 20, 20}, 2, false}}).empty());

    // The small draw moves into the next tile: the tile it left and the one it
    // came to, nothing else.
    const std::vector<PixelRect> moved = Frame(grid, {background, {{40, 10, 50, 20}, 2, false}});
    for (int x = 0; x < WIDTH; x += 8)
        for (int y = 0; y < HEIGHT; y += 8) EXPECT_EQ(Covering(moved, x, y), x < 64 && y < 32 ? 1 : 0) << x << "," << y;
}

TEST(DamageGrid, PixelsNothingDrawsOverAfreshAreDrawnEveryFrame) {
    DamageGrid grid;
    // A translucent draw over what the last frame left: the same draw gives
    // new pixels every frame.
    Frame(grid, {{{0, 0, 50, 50}, 7, false}});
    const std::vector<PixelRect> again = Frame(grid, {{{0, 0, 50, 50}, 7, false}});
    EXPECT_EQ(Covering(again, 5, 5), 1);
    EXPECT_EQ(Covering(again, 100, 80), 0);
    // A draw over part of a tile only does not start it afresh either.
    Frame(grid, {{{0, 0, 40, 40}, 8, true}});
    EXPECT_EQ(Covering(Frame(grid, {{{0, 0, 40, 40}, 8, true}}), 35, 35), 1);
    EXPECT_EQ(Covering(Frame(grid, {{{0, 0, 40, 40}, 8, true}}), 5, 5), 0);
}

TEST(DamageGrid, ANewSizeOrAForgottenBufferDrawsEverythingDrawn) {
    DamageGrid grid;
    const std::vector<Draw> frame = {{WHOLE, 1, true}, {{60, 60, 70, 70}, 3, false}};
    Frame(grid, frame);
    grid.Forget();
    EXPECT_EQ(Covering(Frame(grid, frame), WIDTH - 1, HEIGHT - 1), 1);
    EXPECT_TRUE(Frame(grid, frame).empty());
    grid.BeginFrame(WIDTH / 2, HEIGHT);
    grid.Add({0, 0, WIDTH / 2, HEIGHT}, 1, nullptr);
    EXPECT_EQ(Covering(grid.ChangedRects(), WIDTH / 2 - 1, 0), 1);
}

TEST(DamageGrid, ChangedTilesBecomeDisjointRectanglesTakingInShortGaps) {
    DamageGrid grid;
    Frame(grid, {{WHOLE, 1, true}});
    // Tiles 0 and 2 of the bottom row (a gap of one), tile 6 alone (a gap of
    // three), and the same span on the row above.
    const std::vector<Draw> marks = {{WHOLE, 1, true},           {{5, 5, 6, 6}, 9, false},  {{70, 5, 71, 6}, 9, false},
                                     {{195, 5, 196, 6}, 9, false}, {{5, 40, 6, 41}, 9, false}, {{70, 40, 71, 41}, 9, false}};
    const std::vector<PixelRect> rects = Frame(grid, marks);
    EXPECT_EQ(rects.size(), 2u);
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y < HEIGHT; ++y) {
            const bool bRun = x < 96 && y < 64, bAlone = x >= 192 && y < 32;
            ASSERT_EQ(Covering(rects, x, y), bRun || bAlone ? 1 : 0) << x << "," << y;
        }
}

}  // namespace
