#include "block/block_command.h"
#include "block/block_placement.h"
#include "core/block_bounds.h"
#include "core/keys.h"
#include "core/menu_strip.h"
#include "support/canvas_model.h"
#include "support/picture_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

using test::OutOfBoundsRow;

using BlockRig = test::CommandRig<blockCommand>;

// Copies w x h pixels of one model into another.
void copyPixels(const PlaneModel& from, PlaneModel& to, int sx, int sy, int dx, int dy, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) to.setColor(dx + x, dy + y, from.color(sx + x, sy + y));
}

// The first block of every operation: 18 x 10 with the cursor (360, 150) at its top-right corner.
constexpr int FirstX = 343, FirstY = 150, FirstW = 18, FirstH = 10;

TEST(BlockCommand, CopyStampsTheBlockAgainAndAgain) {
    BlockRig rig;
    rig.keys({'c', key::Enter, key::Right, key::Enter, key::Down, key::Enter});
    EXPECT_EQ(blockCommand(rig.ctx).to, Next::To::MainLoop);
    PlaneModel expected = rig.before;
    copyPixels(rig.before, expected, FirstX, FirstY, FirstX + 18, FirstY, FirstW, FirstH);
    copyPixels(rig.before, expected, FirstX, FirstY, FirstX + 18, FirstY + 10, FirstW, FirstH);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
    EXPECT_FALSE(rig.ctx.input.blockOutlineMode);
}

TEST(BlockCommand, EscInTheDestinationStepGoesBackToTheSourceWhereTheOutlineIs) {
    BlockRig rig;
    // The second source is the block where the first destination outline was left.
    rig.keys({'C', key::Enter, key::Right, key::Esc, key::Enter, key::Down, key::Enter});
    blockCommand(rig.ctx);
    PlaneModel expected = rig.before;
    copyPixels(rig.before, expected, FirstX + 18, FirstY, FirstX + 18, FirstY + 10, FirstW, FirstH);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockCommand, MoveClearsTheUncoveredPartOfTheOldPlace) {
    struct MoveCase {
        uint16_t key;
        int times, dx, dy;
    };
    const MoveCase cases[] = {
        {key::FineRight, 1, 1, 0}, {key::FineLeft, 3, -3, 0}, {key::FineUp, 3, 0, -3},
        {key::FineDown, 3, 0, 3},  {key::Right, 1, 18, 0},
    };
    for (const MoveCase& c : cases) {
        BlockRig rig;
        rig.keys({'M', key::Enter});
        for (int i = 0; i < c.times; ++i) rig.keys({c.key});
        rig.keys({key::Enter});
        blockCommand(rig.ctx);
        PlaneModel expected = rig.before;
        expected.fill(FirstX, FirstY, FirstX + FirstW - 1, FirstY + FirstH - 1, 0);
        copyPixels(rig.before, expected, FirstX, FirstY, FirstX + c.dx, FirstY + c.dy, FirstW, FirstH);
        EXPECT_EQ(firstDifference(expected, rig.machine.display), "") << c.dx << "," << c.dy;
    }
}

TEST(BlockCommand, MoveGoesBackToTheSourceStepAroundTheMovedBlock) {
    BlockRig rig;
    rig.keys({'M', key::Enter, key::FineRight, key::Enter, key::Enter, key::FineDown, key::Enter});
    blockCommand(rig.ctx);
    PlaneModel once = rig.before;
    once.fill(FirstX, FirstY, FirstX + FirstW - 1, FirstY + FirstH - 1, 0);
    copyPixels(rig.before, once, FirstX, FirstY, FirstX + 1, FirstY, FirstW, FirstH);
    PlaneModel twice = once;
    twice.fill(FirstX + 1, FirstY, FirstX + FirstW, FirstY + FirstH - 1, 0);
    copyPixels(once, twice, FirstX + 1, FirstY, FirstX + 1, FirstY + 1, FirstW, FirstH);
    EXPECT_EQ(firstDifference(twice, rig.machine.display), "");
}

TEST(BlockCommand, TheSourceSizeRuleDragsTheAnchor) {
    struct SizeCase {
        Point cursor, anchor, anchorAfter;
    };
    const SizeCase cases[] = {
        {{500, 100}, {200, 120}, {228, 120}}, // too wide, anchor left
        {{100, 100}, {400, 120}, {372, 120}}, // too wide, anchor right
        {{100, 10}, {110, 200}, {110, 159}},  // too high, anchor below
        {{100, 200}, {110, 10}, {110, 51}},   // too high, anchor above
        {{372, 159}, {100, 10}, {100, 10}},   // exactly 273 x 150: left alone
        {{719, 0}, {-400, 400}, {447, 149}},
    };
    for (const SizeCase& c : cases) {
        test::Rig rig;
        rig.ctx.input.cursor = c.cursor;
        rig.ctx.input.anchor = c.anchor;
        keepSourceSize(rig.ctx);
        EXPECT_EQ(rig.ctx.input.anchor, c.anchorAfter) << c.cursor.x << "," << c.cursor.y;
        EXPECT_EQ(rig.ctx.input.cursor, c.cursor);
    }

    // Stretching the source with a fixed anchor drags it along.
    BlockRig rig;
    rig.paced({'C',        key::Insert, key::Right, key::Right, key::Right, key::Right, key::Right,
               key::Right, key::Right,  key::Right, key::Right, key::Right, key::Right, key::Right,
               key::Right, key::Right,  key::Right, key::Right, key::Right, key::Right, key::Right,
               key::Right, key::Up,     key::Up,    key::Up,    key::Up,    key::Up,    key::Up,
               key::Up,    key::Up,     key::Up,    key::Up,    key::Up,    key::Up,    key::Up,
               key::Up,    key::Up,     key::Enter});
    EXPECT_EQ(rig.ctx.input.cursor, (Point{719, 0}));
    EXPECT_EQ(rig.ctx.input.anchor, (Point{447, 149}));
    EXPECT_EQ(rig.ctx.blockBuffer.rowWords, 18);
}

TEST(BlockCommand, OutOfBoundsShowsTheMessageAndWaitsWithoutTakingTheKey) {
    test::Rig rig;
    saveMenuStrip(rig.ctx); // strip at the bottom: the menu row is text row 24
    rig.keys({key::Right});
    checkBlockBounds(rig.ctx);
    EXPECT_EQ(rig.menuRowText(24), OutOfBoundsRow);
    for (int k = 0; k < 80; ++k) EXPECT_EQ(rig.machine.display.readAttribute(24 * 80 + k), 0x0E) << k;
    ASSERT_TRUE(rig.machine.keyWaiting());
    EXPECT_EQ(rig.machine.readKey(), key::Right);
}

TEST(BlockCommand, AnAnchorAboveTheDrawableRowsIsOutOfBoundsForCopy) {
    BlockRig rig(StripPositionKind::TopHidden); // drawable rows 36 to 299
    rig.ctx.input.cursor = {360, 40};
    // The anchor is fixed at row 29 while the cursor goes back down into the drawing area.
    rig.paced({'C', key::Up, key::Up, key::Insert, key::Down, key::Down, key::Enter});
    const auto& w = rig.host.waits;
    const auto report =
        std::find_if(w.begin(), w.end(), [](const auto& s) { return s.topRow == OutOfBoundsRow; });
    ASSERT_NE(report, w.end());
    // The wait comes after the outline has been taken away.
    EXPECT_FALSE(report->cursorPixelInverted);
    EXPECT_EQ(rig.ctx.blockBuffer.rowWords, 0); // nothing captured
    EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "");
}

TEST(BlockCommand, AnArrowKeyEndsTheOutOfBoundsWaitAndMovesTheBlock) {
    BlockRig rig;
    rig.ctx.input.cursor = {10, 100}; // the first anchor lies at x = -7
    rig.paced({'C', key::Enter, key::Right, key::Enter, key::Down, key::Down, key::Down, key::Down, key::Down,
               key::Enter});
    const auto& w = rig.host.waits;
    EXPECT_TRUE(std::any_of(w.begin(), w.end(), [](const auto& s) { return s.bottomRow == OutOfBoundsRow; }));
    PlaneModel expected = rig.before;
    copyPixels(rig.before, expected, 11, 100, 11, 150, 18, 10);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockCommand, AMoveDestinationUnderTheStripIsRefusedAndNothingIsCleared) {
    BlockRig rig;
    // Ten steps down put the block's bottom row (the anchor) on row 259; the
    // eleventh on 269, under the strip.
    rig.paced({'M', key::Enter, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down,
               key::Down, key::Down, key::Down, key::Down, key::Enter, key::Up, key::Enter});
    const auto& w = rig.host.waits;
    EXPECT_TRUE(std::any_of(w.begin(), w.end(), [](const auto& s) { return s.bottomRow == OutOfBoundsRow; }));
    PlaneModel expected = rig.before;
    expected.fill(FirstX, FirstY, FirstX + FirstW - 1, FirstY + FirstH - 1, 0);
    copyPixels(rig.before, expected, FirstX, FirstY, FirstX, FirstY + 100, FirstW, FirstH);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockCommand, WithTheStripHiddenOutOfBoundsNeitherTellsNorWaits) {
    BlockRig rig;
    rig.ctx.input.cursor = {10, 100};
    // Space hides the strip and waits once itself; every later wait is a point request's.
    rig.paced({'C', key::Space, key::Enter, key::Right, key::Enter, key::Down, key::Enter});
    const auto& w = rig.host.waits;
    ASSERT_GE(w.size(), 6u);
    EXPECT_FALSE(w[2].cursorPixelInverted);
    for (std::size_t i = 3; i + 1 < w.size(); ++i) EXPECT_TRUE(w[i].cursorPixelInverted) << i;
    for (const auto& s : w) {
        EXPECT_EQ(s.topRow.find("Out of bounds"), std::string::npos);
        EXPECT_EQ(s.bottomRow.find("Out of bounds"), std::string::npos);
    }
    // The strip was shown again for the menu; below it nothing but the copy changed.
    PlaneModel expected = rig.before;
    copyPixels(rig.before, expected, 11, 100, 11, 110, 18, 10);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockCommand, FillSetsBlocksToTheCurrentColour) {
    BlockRig rig;
    rig.ctx.input.currentColor = 5;
    rig.keys({'F', key::Enter, key::Right, key::Down, key::Enter});
    blockCommand(rig.ctx);
    PlaneModel expected = rig.before;
    expected.fill(FirstX, FirstY, FirstX + FirstW - 1, FirstY + FirstH - 1, 5);
    expected.fill(FirstX + 18, FirstY + 10, FirstX + 18 + FirstW - 1, FirstY + 10 + FirstH - 1, 5);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockCommand, FillWithTheAnchorAboveTheDrawableRowsFillsTheDrawablePart) {
    BlockRig rig(StripPositionKind::TopHidden);
    rig.ctx.input.cursor = {360, 40};
    rig.ctx.input.currentColor = 7;
    rig.keys({'F', key::Up, key::Up, key::Insert, key::Down, key::Down, key::Enter});
    blockCommand(rig.ctx);
    PlaneModel expected = rig.before;
    expected.fill(343, 36, 360, 40, 7);
    EXPECT_EQ(firstDifference(expected, rig.machine.display), "");
}

TEST(BlockCommand, FillRearmsTheEnterLatchUnderTheContinuousBrush) {
    for (BrushModeKind mode : {BrushModeKind::Continuous, BrushModeKind::Singular}) {
        BlockRig rig;
        rig.ctx.system.brushMode = mode;
        rig.ctx.mouse.enterLatch = false;
        rig.keys({'F', key::Enter});
        blockCommand(rig.ctx);
        EXPECT_EQ(rig.ctx.mouse.enterLatch, mode == BrushModeKind::Continuous);
    }
}

// The item whose word stands in the highlight attribute on the menu row.
int highlightedColumn(const test::WaitSnapshot& s) {
    const auto at = s.bottomAttributes.find('\x1D');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

TEST(BlockCommand, EscFromAnOperationComesBackToTheMenuOnItsItem) {
    struct MenuCase {
        uint16_t item;
        int column;
    };
    // Copy, Move and Fill come back after Esc in their point request, the
    // other items after Esc in their sub-menu.
    const MenuCase cases[] = {{'C', 8},  {'M', 14}, {'F', 20}, {'S', 26},
                              {'R', 33}, {'T', 41}, {'B', 52}, {'P', 61}};
    for (const MenuCase& c : cases) {
        BlockRig rig;
        rig.paced({c.item, key::Esc, key::Esc});
        const auto& w = rig.host.waits;
        ASSERT_GE(w.size(), 2u);
        const auto& back = w.back(); // the Block menu again
        EXPECT_EQ(w.size(), 3u);
        EXPECT_EQ(back.bottomRow.substr(0, 68),
                  "Block:  Copy  Move  Fill  Scale  Rotate  Transpose  Boolean  Palette");
        EXPECT_EQ(highlightedColumn(back), c.column) << static_cast<char>(c.item);
        EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "");
    }
}

TEST(BlockCommand, ACommandKeyDuringAPointRequestStartsThatCommand) {
    BlockRig rig;
    rig.keys({'C', key::Enter, 'l'});
    const Next next = blockCommand(rig.ctx);
    EXPECT_EQ(next.to, Next::To::Dispatch);
    EXPECT_EQ(next.chosenIndex, CommandIndex::Lines);
    // Nothing pasted, and the Block icon is back to normal.
    EXPECT_EQ(firstDifference(rig.before, rig.machine.display), "");
}

} // namespace
} // namespace miravelt
