#include "settings/grid_snap.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// One pass of point input as the callback sees it: before the wait, then after.
void pass(Context& ctx) {
    snapGridRectangle(ctx);
    snapGridRectangle(ctx);
}

TEST(GridSnap, LeftoversSlideTheRectangleUntilTheyMakeAWholeCell) {
    test::Rig rig;
    rig.ctx.input.anchor = {100, 200};
    rig.ctx.input.cursor = {130, 150};
    resetGridSnap(rig.ctx);
    pass(rig.ctx);
    for (int move = 1; move <= 9; ++move) {
        ++rig.ctx.input.cursor.x; // the anchor is fixed
        pass(rig.ctx);
        EXPECT_EQ(rig.ctx.input.anchor.x, 100 + move) << move; // width 30, slid by one
    }
    ++rig.ctx.input.cursor.x;
    pass(rig.ctx);
    EXPECT_EQ(rig.ctx.input.anchor.x, 100); // old left edge, width 40
    EXPECT_EQ(rig.ctx.input.cursor.x, 140);
    EXPECT_EQ(rig.ctx.input.anchor.y, 200); // height 50 untouched

    // The same downwards with the anchor below the cursor.
    for (int move = 1; move <= 9; ++move) {
        --rig.ctx.input.cursor.y;
        pass(rig.ctx);
        EXPECT_EQ(rig.ctx.input.anchor.y, 200 - move) << move;
    }
    --rig.ctx.input.cursor.y;
    pass(rig.ctx);
    EXPECT_EQ(rig.ctx.input.anchor.y, 200);
    EXPECT_EQ(rig.ctx.input.cursor.y, 140);
}

TEST(GridSnap, TheRectangleIsAtLeastOneSpacingAndWholeSpacings) {
    struct SnapCase {
        uint16_t xs, ys;
        Point anchor, cursor, anchorAfter;
    };
    const SnapCase cases[] = {
        {10, 10, {100, 100}, {130, 50}, {100, 100}}, // whole spacings: unchanged
        {10, 10, {140, 40}, {130, 50}, {120, 60}},   // anchor right of and above the cursor
        {10, 10, {125, 100}, {130, 50}, {120, 100}}, // narrower than a spacing
        {10, 10, {100, 100}, {137, 50}, {107, 100}}, // a first leftover of 7 slides it
        {1, 1, {100, 100}, {101, 99}, {100, 100}},   // spacing 1 never changes a width of 1 or more
        {1, 1, {3, 250}, {700, 10}, {3, 250}},       {99, 99, {0, 263}, {719, 0}, {26, 198}},
    };
    for (const SnapCase& c : cases) {
        test::Rig rig;
        rig.ctx.grid.settings.xSpacing = c.xs;
        rig.ctx.grid.settings.ySpacing = c.ys;
        rig.ctx.input.anchor = c.anchor;
        rig.ctx.input.cursor = c.cursor;
        resetGridSnap(rig.ctx);
        pass(rig.ctx);
        EXPECT_EQ(rig.ctx.input.anchor, c.anchorAfter) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(rig.ctx.input.cursor, c.cursor);
    }
}

} // namespace
} // namespace miravelt
