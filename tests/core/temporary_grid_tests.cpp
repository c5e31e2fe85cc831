/*
 * Checks the arithmetic of grid lattices and the temporary grid, whose dots are inverted pixels on
 * the display itself. As the dots are part of the screen planes, code that copies or changes the
 * picture has to toggle them off before and on again after. The tests take a PlaneModel of the
 * picture, add the expected dots to it and compare the whole with the display; an empty string
 * from firstDifference means they are equal.
 */
#include "core/grid_lattice.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"
#include "core/undo.h"
#include "support/canvas_model.h"
#include "support/picture_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::firstDifference;
using test::PlaneModel;

TEST(GridLattice, ColumnsAndRowsOfTheRectangle) {
    struct LatticeCase {
        GridSize size;
        uint16_t xs, ys;
        int w, h;
        GridLattice want;
    };
    // With Variable the first two numbers are counts of cells: width 100 over 10 gives steps of
    // 10. With Fixed they are the steps: width 30 in steps of 10 gives 3 cells. There is one line
    // more than there are cells, hence 11 and 4 columns.
    const LatticeCase cases[] = {
        {GridSize::Variable, 10, 10, 100, 50, {10, 11, 5, 11}},
        {GridSize::Fixed, 10, 10, 30, 20, {10, 4, 10, 3}},
        {GridSize::Fixed, 1, 1, 1, 1, {1, 2, 1, 2}},
        {GridSize::Variable, 3, 99, 3, 99, {1, 4, 1, 100}},
        {GridSize::Fixed, 7, 5, 70, 5, {7, 11, 5, 2}},
    };
    for (const LatticeCase& c : cases) {
        const GridLattice l = gridLattice({c.xs, c.ys, c.size, GridLineFormat::Solid}, c.w, c.h);
        EXPECT_EQ(l.stepX, c.want.stepX);
        EXPECT_EQ(l.columns, c.want.columns);
        EXPECT_EQ(l.stepY, c.want.stepY);
        EXPECT_EQ(l.rows, c.want.rows);
    }
}

// The strip at the bottom.
struct GridRig : test::PictureRig {
    // The grid is marked as shown before the toggle, because toggleGrid draws only a grid so
    // marked and does not set the mark itself.
    void showGrid(Point origin, uint16_t stepX, uint16_t stepY, uint16_t countX, uint16_t countY) {
        ctx.grid.temporary = {true, origin, stepX, stepY, countX, countY};
        toggleGrid(ctx);
    }
};

// Takes the model by value, so the caller's picture stays free of dots and can be used again.
PlaneModel withDots(PlaneModel m, Point origin, int stepX, int stepY, int countX, int countY) {
    for (int i = 0; i < countX; ++i)
        for (int j = 0; j < countY; ++j) m.invert(origin.x + i * stepX, origin.y + j * stepY);
    return m;
}

TEST(TemporaryGrid, ToggleInvertsEveryDotAndASecondToggleRestoresThem) {
    GridRig rig;
    setPixel(rig.machine.display, 100, 50, 7);
    setPixel(rig.machine.display, 110, 50, 1);
    const PlaneModel picture = PlaneModel::of(rig.machine.display);
    // The second dot of the first row is at 100 + 10 = 110. A dot turns colour c into 7 - c, so 7
    // shows as 0 and 1 as 6.
    rig.showGrid({100, 50}, 10, 7, 30, 20);
    EXPECT_EQ(rig.pixel(100, 50), 0); // white shows black
    EXPECT_EQ(rig.pixel(110, 50), 6); // blue shows colour 6
    EXPECT_EQ(firstDifference(withDots(picture, {100, 50}, 10, 7, 30, 20), rig.machine.display), "");
    toggleGrid(rig.ctx);
    EXPECT_EQ(firstDifference(picture, rig.machine.display), "");
}

TEST(TemporaryGrid, DotsReachTheLastColumnAndRowOfTheDrawableArea) {
    GridRig rig;
    const PlaneModel picture = PlaneModel::of(rig.machine.display);
    rig.showGrid({0, 0}, 719, 263, 2, 2);
    EXPECT_EQ(firstDifference(withDots(picture, {0, 0}, 719, 263, 2, 2), rig.machine.display), "");
}

// With the strip at the bottom the last drawable row is 263: a grid may end
// on it, but not one row below it.
TEST(TemporaryGrid, APlacedGridMayEndOnTheLastDrawableRow) {
    for (int top : {163, 164}) {
        GridRig rig;
        const PlaneModel picture = PlaneModel::of(rig.machine.display);
        // The anchor is the lower left corner and the cursor the upper right. With top 163 the
        // rectangle ends on row 263 and is accepted with its origin at (0, 163); with 164 it ends
        // on row 264 and nothing may be drawn.
        rig.ctx.input.anchor = {0, static_cast<int16_t>(top + 100)};
        rig.ctx.input.cursor = {100, static_cast<int16_t>(top)}; // ten cells of ten rows each
        const bool placed = placeTemporaryGrid(rig.ctx);
        EXPECT_EQ(placed, top == 163) << top;
        EXPECT_EQ(rig.ctx.grid.temporary.shown, placed);
        const PlaneModel expected = placed ? withDots(picture, {0, 163}, 10, 10, 11, 11) : picture;
        EXPECT_EQ(firstDifference(expected, rig.machine.display), "") << top;
    }
}

TEST(TemporaryGrid, ToggleWithoutAGridChangesNothing) {
    GridRig rig;
    const auto before = rig.planesCopy();
    rig.ctx.grid.temporary = {false, {100, 50}, 10, 10, 5, 5};
    toggleGrid(rig.ctx);
    EXPECT_TRUE(rig.planesCopy() == before);
}

TEST(TemporaryGrid, AnUndoSnapshotNeverHoldsTheDots) {
    GridRig rig;
    // The undo buffers are given their size here, since the snapshot copies the planes into them.
    for (auto& block : rig.ctx.undo.buffer) block.assign(UndoBlockParagraphs * 16, 0);
    rig.ctx.undo.state = UndoStateKind::On;
    const PlaneModel picture = PlaneModel::of(rig.machine.display);
    rig.showGrid({40, 30}, 9, 11, 12, 10);
    takeUndoSnapshot(rig.ctx);
    // The grid is back on the screen once the picture has been copied.
    EXPECT_EQ(firstDifference(withDots(picture, {40, 30}, 9, 11, 12, 10), rig.machine.display), "");
    for (int p = 0; p < 3; ++p) {
        // Picture row 0 is found one row into the buffer, hence the offset of RowBytes in the
        // comparison.
        const auto& held = rig.ctx.undo.buffer[static_cast<std::size_t>(p)];
        // Rows 0 to 263: the strip rows of the snapshot come from the save area.
        EXPECT_TRUE(std::equal(picture.planes[p].begin(), picture.planes[p].begin() + 264 * RowBytes,
                               held.begin() + RowBytes))
            << p;
    }
    // A change between a pair of toggles, then undo: the dots stay where they were.
    toggleGrid(rig.ctx);
    // This pixel is itself a grid dot. With the dots off, colour 3 goes into the picture as it is;
    // the undo has to bring back the old colour and still show the dot inverted.
    setPixel(rig.machine.display, 40, 30, 3);
    toggleGrid(rig.ctx);
    swapUndo(rig.ctx);
    EXPECT_EQ(firstDifference(withDots(picture, {40, 30}, 9, 11, 12, 10), rig.machine.display), "");
}

} // namespace
} // namespace miravelt
