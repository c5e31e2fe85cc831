#include "block/zoom_window.h"
#include "core/menu_strip.h"
#include "support/canvas_model.h"
#include "support/picture_rig.h"

#include <gtest/gtest.h>

#include <optional>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

// The strip shown, as the source step leaves it.
struct ZoomRig : test::PictureRig {
    explicit ZoomRig(bool stripAtTop = false)
        : PictureRig(stripAtTop ? StripPositionKind::TopHidden : StripPositionKind::BottomHidden) {}
    bool openAt(int x, int y) {
        ctx.input.cursor = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        if (!zoomWindowFits(ctx)) return false;
        window.emplace(ctx);
        return true;
    }
    std::optional<ZoomWindow> window;
};

// What the open window shows: the saved area black, both frames inverted
// where they lie on the Canvas and the drawable rows, and a FatPixel for
// every source pixel.
PlaneModel expectedOpen(const PlaneModel& picture, int X, int Y, ZoomSide side, RowRange rows) {
    PlaneModel m = picture;
    const ZoomSideGeometry& g = zoomGeometry(side);
    m.fill(g.savedFirstColumn, 98, g.savedFirstColumn + 223, 200, 0);
    auto frame = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if ((y == y0 || y == y1 || x == x0 || x == x1) && x >= 0 && x < 720 && rows.contains(y))
                    m.invert(x, y);
    };
    frame(g.frameLeft, 98, g.frameLeft + 194, 200);
    frame(X - 48, Y - 1, X + 1, Y + 25);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 48; ++c)
            m.fill(g.windowFirstColumn + 4 * c, 100 + 4 * r, g.windowFirstColumn + 4 * c + 2, 102 + 4 * r,
                   picture.color(X - 47 + c, Y + r));
    return m;
}

TEST(ZoomWindow, TheWindowOpensOnTheOtherHalf) {
    EXPECT_EQ(zoomSideFor(47), ZoomSide::Right);
    EXPECT_EQ(zoomSideFor(384), ZoomSide::Right);
    EXPECT_EQ(zoomSideFor(385), ZoomSide::Left);
    EXPECT_EQ(zoomSideFor(719), ZoomSide::Left);
    // The source, with its frame, never reaches the saved area of its side.
    for (int x = 47; x <= 719; ++x) {
        const ZoomSideGeometry& g = zoomGeometry(zoomSideFor(x));
        const bool apart = x + 1 < g.savedFirstColumn || x - 48 > g.savedFirstColumn + 223;
        EXPECT_TRUE(apart) << x;
    }
}

TEST(ZoomWindow, OpeningShowsEverySourcePixelMagnifiedAndClosingPutsTheAreaBack) {
    struct Case {
        int x, y;
        ZoomSide side;
    };
    // Columns 384 and 385 either side of the rule; 719, whose frame's right
    // edge lies off the Canvas; sources at every bit position of a word.
    const Case cases[] = {{384, 150, ZoomSide::Right}, {385, 20, ZoomSide::Left},
                          {719, 0, ZoomSide::Left},    {47, 239, ZoomSide::Right},
                          {100, 60, ZoomSide::Right},  {506, 101, ZoomSide::Left}};
    for (const Case& c : cases) {
        ZoomRig rig;
        ASSERT_TRUE(rig.openAt(c.x, c.y)) << c.x;
        EXPECT_EQ(rig.ctx.zoom.side, c.side);
        EXPECT_EQ(firstDifference(expectedOpen(rig.before, c.x, c.y, c.side, {0, 263}), rig.machine.display),
                  "")
            << c.x << "," << c.y;
        rig.window->close();
        EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "") << c.x << "," << c.y;
        // Closed once only: the end of its scope leaves the picture so.
        rig.window.reset();
        EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "") << c.x << "," << c.y;
    }
}

TEST(ZoomWindow, FramesGoWithTheRowsTheyCameWithWhenTheStripIsHiddenMeanwhile) {
    // The source frame's bottom row 264 (strip at the bottom) or its top row
    // 35 (strip at the top) lies under the strip when the window opens; Space
    // during the pixel edit hides the strip, and may show it again.
    struct Case {
        bool top;
        int y;
        bool shownAgain;
    };
    const Case cases[] = {{false, 239, false}, {false, 239, true}, {true, 36, false}, {true, 36, true}};
    for (const Case& c : cases) {
        ZoomRig untouched(c.top);
        restoreMenuStrip(untouched.ctx);
        ZoomRig rig(c.top);
        ASSERT_TRUE(rig.openAt(500, c.y));
        restoreMenuStrip(rig.ctx);
        if (c.shownAgain) saveMenuStrip(rig.ctx);
        rig.window->close();
        if (c.shownAgain) restoreMenuStrip(rig.ctx);
        EXPECT_EQ(
            firstDifference(PlaneModel::of(untouched.machine.display), rig.machine.display, CanvasBytes), "")
            << c.y << (c.shownAgain ? ", shown again" : ", still hidden");
    }
}

TEST(ZoomWindow, TheBoxMarksTheFatPixelUnderTheCursorAndGoesAgain) {
    ZoomRig rig;
    ASSERT_TRUE(rig.openAt(300, 100)); // source columns 253 to 300, window on the right
    const PlaneModel open = PlaneModel::of(rig.machine.display);
    struct Case {
        int x, y;
        bool inside;
        int wx, wy;
    };
    const Case cases[] = {{253, 100, true, 464, 100}, {300, 124, true, 652, 196}, {270, 110, true, 532, 140},
                          {252, 100, false, 0, 0},    {301, 110, false, 0, 0},    {260, 125, false, 0, 0}};
    for (const Case& c : cases) {
        rig.ctx.input.cursor = {static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)};
        toggleZoomBox(rig.ctx);
        EXPECT_EQ(rig.ctx.zoom.inside, c.inside) << c.x << "," << c.y;
        PlaneModel boxed = open;
        if (c.inside) {
            EXPECT_EQ(rig.ctx.zoom.fatPixel, (Point{static_cast<int16_t>(c.wx), static_cast<int16_t>(c.wy)}));
            for (int x = c.wx - 1; x <= c.wx + 3; ++x) {
                boxed.invert(x, c.wy - 1);
                boxed.invert(x, c.wy + 3);
            }
            for (int y = c.wy; y <= c.wy + 2; ++y) {
                boxed.invert(c.wx - 1, y);
                boxed.invert(c.wx + 3, y);
            }
        }
        EXPECT_EQ(firstDifference(boxed, rig.machine.display), "") << c.x << "," << c.y;
        toggleZoomBox(rig.ctx);
        EXPECT_EQ(firstDifference(open, rig.machine.display), "") << c.x << "," << c.y;
    }
}

TEST(ZoomWindow, AnEditSetsThePixelAndItsFatPixelAndNothingOutside) {
    ZoomRig rig;
    ASSERT_TRUE(rig.openAt(600, 50)); // source columns 553 to 600, window on the left
    rig.ctx.input.currentColor = 5;
    const PlaneModel open = PlaneModel::of(rig.machine.display);
    rig.ctx.input.cursor = {580, 60};
    editZoomPixel(rig.ctx);
    PlaneModel expected = open;
    expected.setColor(580, 60, 5);
    expected.fill(64 + 4 * 27, 100 + 4 * 10, 66 + 4 * 27, 102 + 4 * 10, 5);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");

    rig.ctx.input.cursor = {552, 60}; // just left of the source
    editZoomPixel(rig.ctx);
    rig.ctx.input.cursor = {100, 140}; // in the window itself
    editZoomPixel(rig.ctx);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");

    // Closing keeps the edited pixel and puts the rest back.
    rig.window->close();
    PlaneModel kept = rig.before;
    kept.setColor(580, 60, 5);
    EXPECT_EQ(firstDifference(kept, rig.machine.display), "");
}

TEST(ZoomWindow, ASourceOffTheCanvasOrNoBufferIsRefused) {
    for (auto [x, y] : {std::pair{46, 100}, std::pair{100, 276}, std::pair{100, -1}}) {
        ZoomRig rig;
        EXPECT_FALSE(rig.openAt(x, y)) << x << "," << y;
        EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "");
    }
    test::Rig bare;
    bare.ctx.input.cursor = {300, 100};
    EXPECT_FALSE(zoomWindowFits(bare.ctx));
}

} // namespace
} // namespace miravelt
