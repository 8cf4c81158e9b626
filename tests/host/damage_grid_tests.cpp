#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/video/common/damage_grid.h"

namespace {

using host::DamageGrid;
using host::PixelRect;

const int T = DamageGrid::TILE;
const int WIDTH = (2 * DamageGrid::GAP + 4) * T - T / 2, HEIGHT = 3 * T + T / 8;  // the last tiles cut short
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
    const PixelRect small{T / 4, T / 4, T / 2, T / 2};
    const std::vector<PixelRect> first = Frame(grid, {background, {small, 2, false}});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].x1 - first[0].x0, WIDTH);
    EXPECT_TRUE(Frame(grid, {background, {small, 2, false}}).empty());

    // The small draw moves into the next tile: the tile it left and the one it
    // came to, nothing else.
    const PixelRect moved{small.x0 + T, small.y0, small.x1 + T, small.y1};
    const std::vector<PixelRect> changed = Frame(grid, {background, {moved, 2, false}});
    for (int x = 0; x < WIDTH; x += 4)
        for (int y = 0; y < HEIGHT; y += 4) EXPECT_EQ(Covering(changed, x, y), x < 2 * T && y < T ? 1 : 0) << x << "," << y;
}

TEST(DamageGrid, PixelsNothingDrawsOverAfreshAreDrawnEveryFrame) {
    DamageGrid grid;
    // A translucent draw over what the last frame left: the same draw gives
    // new pixels every frame.
    const PixelRect corner{0, 0, T + T / 2, T + T / 2};
    Frame(grid, {{corner, 7, false}});
    const std::vector<PixelRect> again = Frame(grid, {{corner, 7, false}});
    EXPECT_EQ(Covering(again, 1, 1), 1);
    EXPECT_EQ(Covering(again, WIDTH - 1, HEIGHT - 1), 0);
    // A draw over part of a tile only does not start it afresh either.
    Frame(grid, {{corner, 8, true}});
    EXPECT_EQ(Covering(Frame(grid, {{corner, 8, true}}), T + 1, T + 1), 1);
    EXPECT_EQ(Covering(Frame(grid, {{corner, 8, true}}), 1, 1), 0);
}

TEST(DamageGrid, DrawsThatCoverATileTogetherStartItAfresh) {
    // A small draw that changes every frame in the first tile, behind draws
    // over whatever was there that meet near its middle column; then the
    // tile at the buffer's cut-short corner, covered in two up to the edge.
    struct Case {
        const char* name;
        int leftEnd, rightStart;  // the left cover ends, the right one starts
        bool bUnchanged;
    };
    const Case cases[] = {
        {"meeting", T / 2, T / 2, true},
        {"overlapping", T / 2 + 3, T / 2 - 3, true},
        {"a column apart", T / 2, T / 2 + 1, false},
    };
    for (const Case& c : cases) {
        DamageGrid grid;
        const auto frame = [&](uint64_t moving) {
            return Frame(grid, {{WHOLE, 1, true},
                                {{2, 2, 6, 6}, moving, false},
                                {{0, 0, c.leftEnd, T}, 2, true},
                                {{c.rightStart, 0, T, T}, 3, true}});
        };
        frame(10);
        frame(11);
        EXPECT_EQ(Covering(frame(12), 1, 1), c.bUnchanged ? 0 : 1) << c.name;
    }
    DamageGrid grid;
    const PixelRect corner{WIDTH - T / 2, HEIGHT - T / 8, WIDTH, HEIGHT};
    const auto cornerFrame = [&](uint64_t moving) {
        return Frame(grid, {{WHOLE, 1, true},
                            {{corner.x0 + 1, corner.y0 + 1, corner.x0 + 2, corner.y0 + 2}, moving, false},
                            {{corner.x0, corner.y0, corner.x0 + 8, HEIGHT + 40}, 2, true},
                            {{corner.x0 + 8, corner.y0, WIDTH + 40, HEIGHT + 40}, 3, true}});
    };
    cornerFrame(10);
    EXPECT_TRUE(cornerFrame(11).empty());
}

TEST(DamageGrid, ANewSizeOrAForgottenBufferDrawsEverythingDrawn) {
    DamageGrid grid;
    const std::vector<Draw> frame = {{WHOLE, 1, true}, {{2 * T, 2 * T, 2 * T + 4, 2 * T + 4}, 3, false}};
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
    // In the bottom row tiles 0 and GAP + 1 (a gap of GAP), then the last tile
    // alone (a gap of GAP + 1); the same span on the row above.
    const int last = (WIDTH - 1) / T, second = DamageGrid::GAP + 1;
    const auto mark = [](int column, int row) { return Draw{{column * T + 1, row * T + 1, column * T + 2, row * T + 2}, 9, false}; };
    const std::vector<Draw> marks = {{WHOLE, 1, true}, mark(0, 0), mark(second, 0), mark(last, 0), mark(0, 1), mark(second, 1)};
    ASSERT_EQ(last - second - 1, DamageGrid::GAP + 1);
    const std::vector<PixelRect> rects = Frame(grid, marks);
    EXPECT_EQ(rects.size(), 2u);
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y < HEIGHT; ++y) {
            const bool bRun = x < (second + 1) * T && y < 2 * T, bAlone = x >= last * T && y < T;
            ASSERT_EQ(Covering(rects, x, y), bRun || bAlone ? 1 : 0) << x << "," << y;
        }
}

// Where a box of window coordinates lands in pixels, for boxes that say
// little: NaN or infinite edges reach the whole limit and cover nothing; edges
// far off stop at the limit; a box of no extent covers nothing.
TEST(DamageGrid, BoxesOfAnyCoordinatesBecomePixelsWithinTheLimit) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const PixelRect limit{0, 0, 256, 200};
    const PixelRect none{0, 0, 0, 0};
    const struct {
        const char* name;
        double x0, y0, x1, y1;
        PixelRect reached, covered;
    } kBoxes[] = {
        {"an ordinary box", 10.25, 20.5, 30.75, 40.5, {10, 20, 31, 41}, {10, 21, 31, 40}},
        {"edges on pixel centres", 10.5, 20.5, 12.5, 22.5, {10, 20, 13, 23}, {11, 21, 12, 22}},
        {"no width", 50.0, 10.0, 50.0, 90.0, {50, 10, 50, 90}, none},
        {"turned over", 30.0, 40.0, 10.0, 20.0, {10, 20, 30, 40}, none},
        {"far off every way", -1e30, -1e30, 1e30, 1e30, limit, limit},
        {"past the limit's far edge", 300.0, 10.0, 1e300, 20.0, none, none},
        {"a NaN edge", 10.0, nan, 30.0, 40.0, limit, none},
        {"an infinite edge", 10.0, 20.0, inf, 40.0, limit, none},
        {"no edge at all", -inf, -inf, inf, inf, limit, none},
    };
    for (const auto& box : kBoxes) {
        SCOPED_TRACE(box.name);
        const PixelRect reached = host::ReachedPixels(box.x0, box.y0, box.x1, box.y1, limit);
        const PixelRect covered = host::CoveredPixels(box.x0, box.y0, box.x1, box.y1, limit);
        if (box.reached.Empty()) {
            EXPECT_TRUE(reached.Empty());
        } else {
            EXPECT_TRUE(reached.x0 == box.reached.x0 && reached.y0 == box.reached.y0 && reached.x1 == box.reached.x1 &&
                        reached.y1 == box.reached.y1)
                << reached.x0 << "," << reached.y0 << " " << reached.x1 << "," << reached.y1;
        }
        if (box.covered.Empty()) {
            EXPECT_TRUE(covered.Empty());
        } else {
            EXPECT_TRUE(covered.x0 == box.covered.x0 && covered.y0 == box.covered.y0 && covered.x1 == box.covered.x1 &&
                        covered.y1 == box.covered.y1)
                << covered.x0 << "," << covered.y0 << " " << covered.x1 << "," << covered.y1;
        }
    }
}

}  // namespace
