/*
 * These tests check which pixels a line sets, in which colour, and that it stays on the drawable
 * part of the Canvas. Colour, width and strip position are read from the context, so each test
 * sets those it needs before it calls drawLine with two points and a mode. Final sets the colour
 * at the full width and includes the end point. Preview XORs a line one pixel wide and leaves the
 * end point out, so that the same call made twice restores the picture. Results are compared with
 * listed pixels, a pixel count or a copy of the planes.
 */
#include "core/draw_line.h"

#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace miravelt {
namespace {

using test::canvasIs;
using test::PixelMap;
using test::pixelsOf;
using test::Rig;
using Points = std::vector<std::pair<int, int>>;

// Equal lengths count as y-major, so (3, 3) is octant 2 and not 1. A zero difference counts as
// positive: (-5, 0) is octant 4, not 5, and (0, -5) is 7, not 6.
TEST(LineOctant, SignsAndTheYMajorTie) {
    struct Case {
        int dx, dy, octant;
    };
    // clang-format off
    const Case cases[] = {
        {4, 1, 1},   {1, 4, 2},   {-1, 4, 3},  {-4, 1, 4},   {-4, -1, 5},  {-1, -4, 6}, {1, -4, 7}, {4, -1, 8},
        {3, 3, 2},   {-3, 3, 3},  {-3, -3, 6}, {3, -3, 7},   {0, 0, 2},    {5, 0, 1},   {-5, 0, 4}, {0, 5, 2},
        {0, -5, 7},  {2, -2, 7},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(lineOctant(c.dx, c.dy), c.octant) << c.dx << "," << c.dy;
}

// The pixels are the complete result: any other pixel that is lit fails the case.
struct LineCase {
    Point start, end;
    uint16_t width;
    LineMode mode;
    Points pixels;
};

// Direction matters where the true line runs midway between two rows. From (0, 0) to (4, 1) it is
// at 0.5 in column 2, and the tie stays on the row of the start: (2, 0) one way, (2, 1) the other.
TEST(DrawLine, PixelsOnABlackCanvas) {
    // clang-format off
    const LineCase cases[] = {
        // The pixels depend on the direction.
        {{0, 0}, {4, 1}, 1, LineMode::Final, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {{4, 1}, {0, 0}, 1, LineMode::Final, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        // Preview leaves the end point out.
        {{0, 0}, {4, 1}, 1, LineMode::Preview, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {{4, 1}, {0, 0}, 7, LineMode::Preview, {{4, 1}, {3, 1}, {2, 1}, {1, 0}}},
        // A zero-length segment is y-major: a row of 7; in Preview nothing.
        {{100, 50}, {100, 50}, 7, LineMode::Final,
         {{97, 50}, {98, 50}, {99, 50}, {100, 50}, {101, 50}, {102, 50}, {103, 50}}},
        {{100, 50}, {100, 50}, 7, LineMode::Preview, {}},
        {{100, 50}, {100, 50}, 1, LineMode::Final, {{100, 50}}},
        // An exact diagonal is y-major: widened left and right.
        {{10, 10}, {13, 13}, 3, LineMode::Final,
         {{9, 10}, {10, 10}, {11, 10}, {10, 11}, {11, 11}, {12, 11}, {11, 12}, {12, 12}, {13, 12}, {12, 13}, {13, 13},
          {14, 13}}},
        // An x-major line is widened up and down.
        {{10, 10}, {14, 11}, 3, LineMode::Final,
         {{10, 9},  {10, 10}, {10, 11}, {11, 9},  {11, 10}, {11, 11}, {12, 9},  {12, 10},
          {12, 11}, {13, 10}, {13, 11}, {13, 12}, {14, 10}, {14, 11}, {14, 12}}},
        {{30, 20}, {30, 22}, 5, LineMode::Final,
         {{28, 20}, {29, 20}, {30, 20}, {31, 20}, {32, 20}, {28, 21}, {29, 21}, {30, 21},
          {31, 21}, {32, 21}, {28, 22}, {29, 22}, {30, 22}, {31, 22}, {32, 22}}},
        // Words are crossed in both directions.
        {{14, 5}, {18, 5}, 1, LineMode::Final, {{14, 5}, {15, 5}, {16, 5}, {17, 5}, {18, 5}}},
        {{18, 6}, {14, 6}, 1, LineMode::Final, {{18, 6}, {17, 6}, {16, 6}, {15, 6}, {14, 6}}},
        // Clipped pixel by pixel: nothing wraps to the row above or the other edge.
        {{-5, 20}, {5, 20}, 1, LineMode::Final, {{0, 20}, {1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}}},
        {{0, 40}, {0, 41}, 7, LineMode::Final,
         {{0, 40}, {1, 40}, {2, 40}, {3, 40}, {0, 41}, {1, 41}, {2, 41}, {3, 41}}},
        {{717, 60}, {722, 60}, 3, LineMode::Final,
         {{717, 59}, {718, 59}, {719, 59}, {717, 60}, {718, 60}, {719, 60}, {717, 61}, {718, 61}, {719, 61}}},
        {{50, 297}, {50, 303}, 1, LineMode::Final, {{50, 297}, {50, 298}, {50, 299}}},
        {{60, 1}, {62, 1}, 5, LineMode::Final, {{60, 0}, {61, 0}, {62, 0}, {60, 1}, {61, 1}, {62, 1}, {60, 2}, {61, 2},
                                                 {62, 2}, {60, 3}, {61, 3}, {62, 3}}},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        Rig rig;
        rig.ctx.input.currentColor = 5;
        rig.ctx.lines.width = c.width;
        drawLine(rig.ctx, c.start, c.end, c.mode);
        EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(c.pixels, 5)))
            << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y << " width " << c.width;
        // A pixel on row 300 or below would land in the plane window after the Canvas, where the
        // list of pixels does not reach; the line down to row 303 would show it.
        EXPECT_TRUE(test::beyondCanvasIsBlank(rig.machine.display));
    }
}

// Every direction: a Final segment has one pixel per step of the major axis
// and ends exactly on the end point.
TEST(DrawLine, FinalSegmentsReachTheirEndPointInEveryOctant) {
    const Point start{100, 100};
    for (int dx = -9; dx <= 9; ++dx) {
        for (int dy = -9; dy <= 9; ++dy) {
            Rig rig;
            const Point end{static_cast<int16_t>(100 + dx), static_cast<int16_t>(100 + dy)};
            drawLine(rig.ctx, start, end, LineMode::Final);
            // The square from 90 to 110 holds every segment with a pixel to spare on each side, so
            // a line that ran one step too far would be counted as well.
            int count = 0;
            for (int y = 90; y <= 110; ++y)
                for (int x = 90; x <= 110; ++x) count += rig.pixel(x, y) != 0;
            // For dx = -9 and dy = 4 that is 10 pixels, and for a segment of no length it is 1.
            // The count holds only at width 1, which the rig starts with, as it does with colour
            // 1.
            EXPECT_EQ(count, std::max(std::abs(dx), std::abs(dy)) + 1) << dx << "," << dy;
            EXPECT_EQ(rig.pixel(start.x, start.y), 1);
            EXPECT_EQ(rig.pixel(end.x, end.y), 1) << dx << "," << dy;
        }
    }
}

TEST(DrawLine, PreviewXorsThePlotColourAndASecondCallRestores) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    const auto before = rig.planesCopy();
    rig.ctx.input.currentColor = 6;
    rig.ctx.lines.width = 7; // Preview is always thin
    const Point from{200, 100};
    // The last three ends are special: two lie off the Canvas, to the left and below, and one is
    // the start itself.
    const Point ends[] = {{260, 80},  {210, 20},  {190, 30},  {100, 90},  {120, 120}, {195, 190},
                          {230, 200}, {300, 140}, {-40, 100}, {200, 400}, {200, 100}};
    for (Point to : ends) {
        // An end off the Canvas has no pixel to read, so its checks are left out.
        const bool endOnCanvas = to.x >= 0 && to.x < 720 && to.y >= 0 && to.y < 300;
        const uint8_t endBefore = endOnCanvas ? rig.pixel(to.x, to.y) : 0;
        const uint8_t startBefore = rig.pixel(from.x, from.y);
        drawLine(rig.ctx, from, to, LineMode::Preview);
        // With no length the start is also the end point, which Preview omits, so nothing changes
        // there.
        if (to != from) {
            EXPECT_EQ(rig.pixel(from.x, from.y), startBefore ^ 6);
        }
        if (endOnCanvas) {
            EXPECT_EQ(rig.pixel(to.x, to.y), endBefore);
        }
        // XOR undoes itself only if both calls visit the same pixels with the same colour, so
        // neither the colour nor the points may change in between.
        drawLine(rig.ctx, from, to, LineMode::Preview);
        EXPECT_EQ(rig.planesCopy(), before) << to.x << "," << to.y;
    }
}

TEST(DrawLine, FinalSetsTheColourOverAnyPicture) {
    Rig rig;
    test::paintTestPattern(rig.machine.display);
    // The map holds the whole picture, so a change anywhere off the line is found too.
    PixelMap expected;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 720; ++x) expected[{x, y}] = rig.pixel(x, y);
    // Final has to clear planes as well as set them: over a pixel of colour 5 the result must be
    // 2, where merging the bits would give 7.
    rig.ctx.input.currentColor = 2;
    drawLine(rig.ctx, {3, 7}, {40, 7}, LineMode::Final);
    for (int x = 3; x <= 40; ++x) expected[{x, 7}] = 2;
    EXPECT_TRUE(canvasIs(rig.machine.display, expected));
}

TEST(DrawLine, BlackPreviewIsDrawnAsWhite) {
    Rig rig;
    // XOR with 0 would leave the line invisible, so Preview uses 7 in its place.
    rig.ctx.input.currentColor = 0;
    drawLine(rig.ctx, {10, 5}, {13, 5}, LineMode::Preview);
    EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf({{10, 5}, {11, 5}, {12, 5}}, 7)));
    // Final black clears.
    drawLine(rig.ctx, {11, 5}, {11, 5}, LineMode::Final);
    // The Final segment from (11, 5) to itself is one pixel, cleared from the middle of the three
    // that Preview drew.
    EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf({{10, 5}, {12, 5}}, 7)));
}

TEST(DrawLine, KeepsToTheDrawableRowsOfTheStrip) {
    struct Case {
        StripPositionKind position;
        Point start, end;
        int firstRow, lastRow;
    };
    // clang-format off
    const Case cases[] = {
        {StripPositionKind::TopShown, {100, 0}, {100, 50}, 36, 50},
        {StripPositionKind::BottomShown, {100, 250}, {100, 290}, 250, 263},
        {StripPositionKind::TopHidden, {100, 0}, {100, 50}, 0, 50},
        {StripPositionKind::BottomHidden, {100, 250}, {100, 299}, 250, 299},
    };
    // clang-format on
    for (const Case& c : cases) {
        Rig rig;
        // Only the position is set and no strip is drawn, so the Canvas stays black and the rows
        // left out show the clipping alone. A shown strip takes rows 0 to 35 or 264 to 299; a
        // hidden one takes none.
        rig.ctx.strip.stripPosition = c.position;
        drawLine(rig.ctx, c.start, c.end, LineMode::Final);
        Points rows;
        for (int y = c.firstRow; y <= c.lastRow; ++y) rows.push_back({100, y});
        EXPECT_TRUE(canvasIs(rig.machine.display, pixelsOf(rows, 1))) << static_cast<int>(c.position);
    }
}

TEST(DrawLine, EndPointsAtTheLimitsOfTheRangeDrawOnlyOnTheCanvas) {
    Rig rig;
    rig.ctx.lines.width = 7;
    // The differences here are 65535, more than 16 bits with a sign can hold, so the line's
    // arithmetic needs a wider type.
    drawLine(rig.ctx, {-32768, -32768}, {32767, 32767}, LineMode::Final);
    drawLine(rig.ctx, {32767, -32768}, {-32768, 32767}, LineMode::Preview);
    drawLine(rig.ctx, {-32768, 150}, {32767, 150}, LineMode::Final);
    EXPECT_TRUE(test::beyondCanvasIsBlank(rig.machine.display));
    // The horizontal line starts far to the left of the Canvas and ends far to the right, so both
    // edge pixels are set only if the clipped steps still carry it all the way across.
    EXPECT_EQ(rig.pixel(0, 150), 1);
    EXPECT_EQ(rig.pixel(719, 150), 1);
}

} // namespace
} // namespace miravelt
