/*
 * Plays scripted keys into the interactive erase command over an all-white picture, then checks
 * which pixels went black, which menu item is lit and where control goes next. EraseRig whitens
 * the planes and puts the menu strip up; run queues the keys and enters the command. Since the
 * strip covers part of the Canvas, picture takes it away around each snapshot, and whiteWith
 * builds the expected snapshot on a rig of its own for canvasDifference to compare.
 */
#include "core/cursor.h"
#include "core/keys.h"
#include "core/menu_strip.h"
#include "core/undo.h"
#include "draw/erase_command.h"
#include "support/canvas_model.h"
#include "support/paced_host.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravelt {
namespace {

using test::PlaneModel;

// A white picture, the rows under the strip too, with the strip shown at one edge.
struct EraseRig : test::Rig {
    // The planes must be white before saveMenuStrip runs, so that the rows it keeps from under the
    // strip are white too and come back white in picture.
    explicit EraseRig(StripPositionKind hidden = StripPositionKind::BottomHidden) {
        for (Plane p : AllPlanes)
            std::fill_n(machine.display.planeBytes(p).begin(), CanvasBytes, uint8_t{0xFF});
        ctx.strip.stripPosition = hidden;
        saveMenuStrip(ctx);
    }
    Next run(std::initializer_list<uint16_t> codes) {
        keys(codes);
        return eraseCommand(ctx);
    }
    // The whole Canvas with the strip taken away.
    PlaneModel picture() {
        // Restore and save come as a pair, so the strip is up again afterwards and a test can take
        // a snapshot, run more keys and take another.
        restoreMenuStrip(ctx);
        PlaneModel m = PlaneModel::of(machine.display);
        saveMenuStrip(ctx);
        return m;
    }
};

// Both corners are inclusive: 343 to 360 is 18 columns and 150 to 159 is 10 rows.
PlaneModel whiteWith(int x0, int y0, int x1, int y1, uint8_t color) {
    test::Rig white;
    for (Plane p : AllPlanes)
        std::fill_n(white.machine.display.planeBytes(p).begin(), CanvasBytes, uint8_t{0xFF});
    PlaneModel m = PlaneModel::of(white.machine.display);
    m.fill(x0, y0, x1, y1, color);
    return m;
}

// Returns the first differing pixel in row order with the colour found there, or an empty string
// when the pictures match, so a failed comparison with "" names the spot.
std::string canvasDifference(const PlaneModel& want, const PlaneModel& got) {
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            if (want.color(x, y) != got.color(x, y))
                return std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(got.color(x, y));
    return {};
}

TEST(EraseCommand, EraseBlockClearsTheFirstBlockAtEachEnter) {
    EraseRig rig;
    // 18 x 10 with its lower-left corner 17 left of and 9 below the cursor (360, 150), then one block lower.
    EXPECT_EQ(rig.run({'B', key::Enter, key::Down, key::Enter}).to, Next::To::MainLoop);
    PlaneModel want = whiteWith(343, 150, 360, 159, 0);
    want.fill(343, 160, 360, 169, 0);
    EXPECT_EQ(canvasDifference(want, rig.picture()), "");
    EXPECT_FALSE(rig.ctx.input.blockOutlineMode);
    EXPECT_EQ(rig.ctx.input.anchorMode, AnchorModeKind::AnchorNone);
}

TEST(EraseCommand, EraseBlockReachingUnderTheStripErasesOnlyTheDrawableRows) {
    EraseRig rig;
    // The block covers rows 258 to 267, but drawing stops at row 263 above the strip, so only six
    // of its ten rows turn black.
    rig.ctx.input.cursor = {360, 258}; // the first anchor at row 267, under the strip
    rig.run({'B', key::Enter});
    EXPECT_EQ(canvasDifference(whiteWith(343, 258, 360, 263, 0), rig.picture()), "");
}

TEST(EraseCommand, EraseAllWithTheStripAtTheTopBlackensEverythingAndEnds) {
    EraseRig rig(StripPositionKind::TopHidden);
    const auto iconBar = rig.ctx.strip.iconBarImage;
    EXPECT_EQ(rig.run({'S', 'A'}).to, Next::To::MainLoop);
    EXPECT_EQ(rig.ctx.strip.stripPosition, StripPositionKind::TopShown);
    EXPECT_EQ(rig.ctx.strip.iconBarImage, iconBar); // the icon back to normal
    EXPECT_EQ(canvasDifference(whiteWith(0, 0, 719, 299, 0), rig.picture()), "");
}

TEST(EraseCommand, PlanesGoOneByOneAndTheScreenMenuComesBackOnEach) {
    EraseRig rig;
    std::vector<uint8_t> colors;
    test::PacedHost host(rig.ctx, colors);
    // The host records the screen at each wait for a key, so waits[n] shows the menu just before
    // keys[n] is taken: waits[2] follows the R and waits[3] the second plane, B.
    host.keys = {'S', 'R', 'B', key::Esc, key::Esc};
    rig.machine.attachHost(&host);
    eraseCommand(rig.ctx);
    // White loses red (cyan), then blue (green), the rows under the strip too.
    EXPECT_EQ(canvasDifference(whiteWith(0, 0, 719, 299, 4), rig.picture()), "");
    const auto& w = host.waits;
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[2].bottomRow.substr(0, 48), "Screen:  All  Blue-plane  Red-plane  Green-plane");
    EXPECT_EQ(w[2].bottomAttributes.find('\x1D'), 26u); // on Red-plane
    EXPECT_EQ(w[3].bottomAttributes.find('\x1D'), 14u); // on Blue-plane
    EXPECT_EQ(w[4].bottomRow.substr(0, 21), "Erase:  Block  Screen");
    EXPECT_EQ(w[4].bottomAttributes.find('\x1D'), 15u); // Esc: back on Screen
}

TEST(EraseCommand, OneUndoStepBringsBackEverythingErased) {
    EraseRig rig;
    rig.ctx.undo.state = UndoStateKind::On;
    for (auto& block : rig.ctx.undo.buffer) block.assign(RowBytes + CanvasBytes, 0);
    const PlaneModel before = rig.picture();
    // One block, the green plane and then the whole screen are erased in a single run, so the one
    // swapUndo below has to cover all three.
    rig.run({'B', key::Enter, key::Esc, 'S', 'G', 'A'});
    // Without this check a command that erased nothing would pass the comparison after the undo.
    EXPECT_NE(canvasDifference(before, rig.picture()), "");
    swapUndo(rig.ctx);
    EXPECT_EQ(canvasDifference(before, rig.picture()), "");
}

TEST(EraseCommand, EraseBlockRearmsTheEnterLatchUnderTheContinuousBrush) {
    for (BrushModeKind mode : {BrushModeKind::Continuous, BrushModeKind::Singular}) {
        EraseRig rig;
        rig.ctx.system.brushMode = mode;
        // The latch starts cleared, so finding it set afterwards can only come from the command;
        // the singular brush must leave it cleared.
        rig.ctx.mouse.enterLatch = false;
        rig.run({'B', key::Enter});
        EXPECT_EQ(rig.ctx.mouse.enterLatch, mode == BrushModeKind::Continuous);
    }
}

TEST(EraseCommand, ACommandKeyDuringTheBlockRequestStartsThatCommand) {
    EraseRig rig;
    const Next next = rig.run({'B', 'l'});
    EXPECT_EQ(next.to, Next::To::Dispatch);
    EXPECT_EQ(next.chosenIndex, CommandIndex::Lines);
    // Painting one white pixel white changes nothing, so the expected picture is plain white:
    // leaving by a command key erases no block.
    EXPECT_EQ(canvasDifference(whiteWith(0, 0, 0, 0, 7), rig.picture()), "");
}

} // namespace
} // namespace miravelt
