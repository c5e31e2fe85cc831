/*
 * Checks that the undo copy holds the picture without the menu strip, that exchanging it with the
 * display takes an edit back and brings it again, and how undo is switched on and off. UndoRig
 * records the picture before it shows the strip; the tests then snapshot, scribble, exchange and
 * compare with that record. Comparisons go through wholePicture, which hides the strip while it
 * reads.
 */
#include "core/menu_strip.h"
#include "core/undo.h"
#include "settings/undo_switch.h"
#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::canvasBytes;

// A rig with its undo blocks allocated as start-up would, a patterned
// picture, and the strip shown at the bottom.
struct UndoRig : test::Rig {
    explicit UndoRig(UndoStateKind state = UndoStateKind::Off) {
        // Unavailable leaves the blocks unassigned. A test that needs this state with filled
        // blocks starts On and changes the state later.
        if (state != UndoStateKind::Unavailable)
            for (auto& block : ctx.undo.buffer) block.assign(UndoBlockParagraphs * 16, 0);
        ctx.undo.state = state;
        test::paintTestPattern(machine.display);
        // Read before the strip goes up, or the bottom rows would hold the strip and not the
        // picture.
        picture = canvasBytes(machine.display);
        saveMenuStrip(ctx);
    }
    // The whole picture, strip rows included, as it is with the strip hidden.
    std::vector<uint8_t> wholePicture() {
        const bool shown = stripIsShown(ctx);
        if (shown) restoreMenuStrip(ctx);
        auto bytes = canvasBytes(machine.display);
        if (shown) saveMenuStrip(ctx);
        return bytes;
    }
    void scribble() {
        // Over the drawing area and over the rows the strip keeps in its save area.
        for (int x = 0; x < 720; x += 7) setPixel(machine.display, x, 100, 5);
        // Row 290 lies under the strip. Drawn with the strip up, the dots would be lost when the
        // saved rows come back. The strip must be showing when scribble is called.
        restoreMenuStrip(ctx);
        for (int x = 0; x < 720; x += 5) setPixel(machine.display, x, 290, 2);
        saveMenuStrip(ctx);
    }
    std::vector<uint8_t> picture;
};

TEST(Undo, TheSnapshotLiesAfterTheSpareRowAndHoldsTheRowsUnderTheStrip) {
    UndoRig rig(UndoStateKind::On);
    takeUndoSnapshot(rig.ctx);
    EXPECT_TRUE(stripIsShown(rig.ctx));
    for (int p = 0; p < 3; ++p) {
        const auto& block = rig.ctx.undo.buffer[static_cast<std::size_t>(p)];
        const auto plane = rig.picture.begin() + p * CanvasBytes;
        // picture holds the planes one after another, so plane p begins at p * CanvasBytes; in the
        // block the same bytes begin one row later.
        EXPECT_TRUE(std::equal(plane, plane + CanvasBytes, block.begin() + RowBytes)) << p;
        EXPECT_TRUE(std::all_of(block.begin(), block.begin() + RowBytes, [](uint8_t b) { return b == 0; }));
    }
}

TEST(Undo, TheExchangeTakesBackAndBringsAgainTheWholePicture) {
    UndoRig rig(UndoStateKind::On);
    takeUndoSnapshot(rig.ctx);
    rig.scribble();
    const auto edited = rig.wholePicture();
    swapUndo(rig.ctx);
    EXPECT_TRUE(stripIsShown(rig.ctx));
    EXPECT_EQ(rig.wholePicture(), rig.picture);
    swapUndo(rig.ctx);
    EXPECT_EQ(rig.wholePicture(), edited);
    // The copy is whole again after each exchange, in its usual place.
    const auto& blue = rig.ctx.undo.buffer[0];
    EXPECT_TRUE(std::equal(rig.picture.begin(), rig.picture.begin() + CanvasBytes, blue.begin() + RowBytes));
}

TEST(Undo, AnExchangeWithTheStripHiddenShowsItAfterwards) {
    UndoRig rig(UndoStateKind::On);
    takeUndoSnapshot(rig.ctx);
    rig.scribble();
    restoreMenuStrip(rig.ctx);
    swapUndo(rig.ctx);
    EXPECT_TRUE(stripIsShown(rig.ctx));
    EXPECT_EQ(rig.wholePicture(), rig.picture);
}

TEST(Undo, OffUnavailableAndAZoomEditChangeNothing) {
    struct Case {
        UndoStateKind state;
        bool zoomEdit;
    };
    for (const Case c : {Case{UndoStateKind::Off, false}, Case{UndoStateKind::Unavailable, false},
                         Case{UndoStateKind::On, true}}) {
        UndoRig rig(UndoStateKind::On);
        takeUndoSnapshot(rig.ctx);
        rig.scribble();
        const auto edited = rig.wholePicture();
        const auto buffer = rig.ctx.undo.buffer;
        // The state changes only after the snapshot and the edit, so buffer and picture differ
        // here and an unwanted exchange would show.
        rig.ctx.undo.state = c.state;
        rig.ctx.zoom.active = c.zoomEdit;
        swapUndo(rig.ctx);
        if (!c.zoomEdit) takeUndoSnapshot(rig.ctx);
        EXPECT_TRUE(rig.wholePicture() == edited);
        EXPECT_TRUE(rig.ctx.undo.buffer == buffer);
    }
}

TEST(UndoSwitch, ActivateTakesASnapshotAtOnceAndUnavailableStaysSo) {
    UndoRig rig;
    EXPECT_TRUE(activateUndo(rig.ctx));
    EXPECT_EQ(rig.ctx.undo.state, UndoStateKind::On);
    swapUndo(rig.ctx); // an undo right away changes nothing
    EXPECT_EQ(rig.wholePicture(), rig.picture);
    // The buffer still holds the first picture. If the second activateUndo took a new snapshot,
    // the scribbles would replace it and the undo below would bring back the wrong picture.
    rig.scribble();
    EXPECT_TRUE(activateUndo(rig.ctx)); // on stays on, with the old copy
    swapUndo(rig.ctx);
    EXPECT_EQ(rig.wholePicture(), rig.picture);

    deactivateUndo(rig.ctx);
    EXPECT_EQ(rig.ctx.undo.state, UndoStateKind::Off);
    deactivateUndo(rig.ctx);
    EXPECT_EQ(rig.ctx.undo.state, UndoStateKind::Off);

    UndoRig without(UndoStateKind::Unavailable);
    EXPECT_FALSE(activateUndo(without.ctx));
    deactivateUndo(without.ctx);
    EXPECT_EQ(without.ctx.undo.state, UndoStateKind::Unavailable);
}

} // namespace
} // namespace miravelt
