// Every path of the Block sub-menus and of the Erase command through the
// built program, checked in the display file.

#include "block/block_boolean.h"
#include "block/block_rotate.h"
#include "block/block_scale.h"
#include "block/block_transpose.h"
#include "draw/erase_planes.h"
#include "support/canvas_model.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace miravelt {
namespace {

using test::PlaneModel;

using Step = std::function<void(DisplayMemory&)>;
using Kernel = std::function<bool(DisplayMemory&, const BlockRect&)>;

// The operation on the block from (x0, y0) to (x1, y1), the strip shown at the bottom.
Step onBlock(int x0, int y0, int x1, int y1, Kernel kernel) {
    // Everything is captured by value because the step runs long after this call has returned. The
    // anchor is the bottom left corner and the cursor the top right, so y1 goes with x0. Rows 0 to
    // 263 are those above the strip, and normaliseBlock is given them as the range for the block.
    return [=](DisplayMemory& display) {
        const Point anchor{static_cast<int16_t>(x0), static_cast<int16_t>(y1)};
        const Point cursor{static_cast<int16_t>(x1), static_cast<int16_t>(y0)};
        kernel(display, normaliseBlock(anchor, cursor, RowRange{0, 263}).rect);
    };
}

// This and the next three helpers bind the extra arguments of an operation, so that onBlock can
// call each one with just the display and the rectangle.
Kernel scroll(ScrollDirection d) {
    return [d](DisplayMemory& m, const BlockRect& r) { return scrollBlock(m, r, d); };
}
Kernel combineWith(BooleanOp op, uint8_t c) {
    return [op, c](DisplayMemory& m, const BlockRect& r) { return combineBlock(m, r, op, c); };
}
// The first argument is the colour looked for, the second the one put in its place.
Kernel replacing(uint8_t target, uint8_t c) {
    return [target, c](DisplayMemory& m, const BlockRect& r) { return replaceColor(m, r, target, c); };
}
// And with colour 0 clears the bits of all three planes, which leaves the block black.
Kernel erasing() {
    return [](DisplayMemory& m, const BlockRect& r) { return combineBlock(m, r, BooleanOp::And, 0); };
}

// The steps repeat in order, on one picture, what the script does through the menus. A change to a
// script needs the same change in its steps.
struct PathCase {
    const char* name;
    std::string script; // after the banner's key
    std::vector<Step> steps;
};

// The first block is 343..360 x 150..159 (the cursor at (360, 150)); Down
// moves the cursor, and so the next block, 10 rows.
std::vector<PathCase> pathCases() {
    // A digit before B sets the drawing colour, and one after P the colour to replace: 2BP5
    // becomes replacing(5, 2). In the Rotate case the two Enter keys turn the same 10 x 10 block
    // twice. The cursor then stays at column 352, so the next block, 18 columns wide again, begins
    // at 352 - 17 = 335.
    return {
        {"Scale",
         "type BSE\nkey Enter Esc\ntype S\nkey Down Enter Esc Esc Esc\n",
         {onBlock(343, 150, 360, 159, enlargeBlock), onBlock(343, 160, 360, 169, shrinkBlock)}},
        // The square rule leaves the cursor 8 columns left, at 352.
        {"Rotate",
         "type BRC\nkey Enter Enter Esc\ntype L\nkey Down Enter Esc\ntype R\nkey Down Enter Esc\n"
         "type U\nkey Down Enter Esc\ntype D\nkey Down Enter Esc Esc Esc\n",
         {onBlock(343, 150, 352, 159, rotateClockwise), onBlock(343, 150, 352, 159, rotateClockwise),
          onBlock(335, 160, 352, 169, scroll(ScrollDirection::Left)),
          onBlock(335, 170, 352, 179, scroll(ScrollDirection::Right)),
          onBlock(335, 180, 352, 189, scroll(ScrollDirection::Up)),
          onBlock(335, 190, 352, 199, scroll(ScrollDirection::Down))}},
        {"Transpose",
         "type BTH\nkey Enter Esc\ntype V\nkey Down Enter Esc Esc Esc\n",
         {onBlock(343, 150, 360, 159, mirrorHorizontal), onBlock(343, 160, 360, 169, mirrorVertical)}},
        {"Boolean with yellow",
         "type 6BBA\nkey Enter Esc\ntype O\nkey Down Enter Esc\ntype X\nkey Down Enter Esc Esc Esc\n",
         {onBlock(343, 150, 360, 159, combineWith(BooleanOp::And, 6)),
          onBlock(343, 160, 360, 169, combineWith(BooleanOp::Or, 6)),
          onBlock(343, 170, 360, 179, combineWith(BooleanOp::Xor, 6))}},
        {"Palette with red",
         "type 2BP5\nkey Enter Esc\ntype 0\nkey Down Enter Esc Esc Esc\n",
         {onBlock(343, 150, 360, 159, replacing(5, 2)), onBlock(343, 160, 360, 169, replacing(0, 2))}},
        {"Erase a block, the red plane and the blue plane",
         "type EB\nkey Enter Esc\ntype SRB\nkey Esc Esc\n",
         {onBlock(343, 150, 360, 159, erasing()), [](DisplayMemory& d) { erasePlane(d, Plane::Red); },
          [](DisplayMemory& d) { erasePlane(d, Plane::Blue); }}},
        {"Erase the green plane", "type ESG\nkey Esc Esc\n", {[](DisplayMemory& d) {
             erasePlane(d, Plane::Green);
         }}},
        {"Erase all", "type ESA\n", {[](DisplayMemory& d) {
             // Erasing everything is expected to equal erasing each plane in turn. This script is
             // the only one that ends without Esc.
             for (Plane p : AllPlanes) erasePlane(d, p);
         }}},
    };
}

TEST(BlockAndEraseScenario, EveryMenuPathLeavesItsPictureInTheDisplayFile) {
    for (const PathCase& c : pathCases()) {
        // A new directory for each path keeps one picture from reaching the next case.
        test::ScratchDir dir;
        auto picture = test::patternedDisplay();
        test::writeBytes(dir / "display.mem", picture);
        const auto run = test::runScript(dir, "key Enter\n" + c.script);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;

        // DisplayMemory works on the vector it is given, so the steps change picture itself. The
        // file therefore has to be written before this point.
        DisplayMemory expected(picture);
        for (const Step& step : c.steps) step(expected);
        auto after = test::readBytes(dir / "display.mem");
        // The size is checked first because the comparison below reads the bytes as a full
        // display.
        ASSERT_EQ(after.size(), DisplayMemoryBytes) << c.name;
        // An empty string means no difference. The comparison stops at CanvasBytes, so what the
        // program draws in the strip does not count.
        EXPECT_EQ(test::firstDifference(PlaneModel::of(expected), DisplayMemory(after), CanvasBytes), "")
            << c.name;
    }
}

} // namespace
} // namespace miravelt
