// Permanent and temporary grids through the built program, checked in the display file.

#include "support/canvas_model.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::PlaneModel;

using test::patternedDisplay;

std::string difference(const PlaneModel& expected, std::vector<uint8_t>& bytes, int rows) {
    if (bytes.size() != DisplayMemoryBytes) return "no display file";
    return test::firstDifference(expected, DisplayMemory(bytes), static_cast<std::size_t>(rows * RowBytes));
}

TEST(GridScenario, PermanentGridsSolidAndDotted) {
    test::ScratchDir dir;
    std::vector<uint8_t> blank(DisplayMemoryBytes, 0);
    test::writeBytes(dir / "display.mem", blank);
    // Size Fixed: the first rectangle is one 10 x 10 cell with the cursor
    // (360, 150) at its top-right corner. A solid one there, then a dotted one
    // two steps to the right.
    const auto run = test::runScript(dir, "key Enter\n"
                                          "type GSF\ntype P\nkey Enter Esc\n"
                                          "type FD\ntype P\nkey Right Right Enter Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    PlaneModel expected = PlaneModel::of(DisplayMemory(blank));
    for (int k = 0; k <= 10; ++k) {
        expected.setColor(350, 150 + k, 1);
        expected.setColor(360, 150 + k, 1);
        expected.setColor(350 + k, 150, 1);
        expected.setColor(350 + k, 160, 1);
    }
    for (int x : {386, 396})
        for (int y : {150, 160}) expected.setColor(x, y, 1);
    auto after = test::readBytes(dir / "display.mem");
    EXPECT_EQ(difference(expected, after, CanvasHeight), "");
}

TEST(GridScenario, TheTemporaryGridStaysOnScreenAndNeverEntersThePicture) {
    test::ScratchDir dir;
    auto picture = patternedDisplay();
    test::writeBytes(dir / "display.mem", picture);
    // A 2 x 2 grid of dots, then a block fill under it with the Block command.
    const auto run = test::runScript(dir, "key Enter\n"
                                          "type GSF\ntype T\nkey Enter\ndump shown.mem\nkey Esc\n"
                                          "type BF\nkey Enter Esc\ndump filled.mem\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const PlaneModel original = PlaneModel::of(DisplayMemory(picture));

    PlaneModel dots = original;
    for (int x : {350, 360})
        for (int y : {150, 160}) dots.invert(x, y);
    auto shown = test::readBytes(dir / "shown.mem");
    EXPECT_EQ(difference(dots, shown, 264), "");
    EXPECT_EQ(test::dumpTextRow(shown, 24).substr(0, 63),
              "Grid:  Permanent  Temporary  Format  Size  X-spacing  Y-spacing");

    // The fill goes under the dots: they still show inverted over it.
    PlaneModel filled = original;
    filled.fill(343, 150, 360, 159, 1);
    PlaneModel filledWithDots = filled;
    for (int x : {350, 360})
        for (int y : {150, 160}) filledWithDots.invert(x, y);
    auto during = test::readBytes(dir / "filled.mem");
    for (int x : {350, 360})
        for (int y : {150, 160})
            EXPECT_EQ(test::dumpPixel(during, x, y), filledWithDots.color(x, y)) << x << "," << y;

    // Leaving the program takes the overlay away for good.
    auto after = test::readBytes(dir / "display.mem");
    EXPECT_EQ(difference(filled, after, CanvasHeight), "");
}

TEST(GridScenario, ALineDrawnThroughTheTemporaryGridKeepsTheDotsOutOfThePicture) {
    test::ScratchDir dir;
    std::vector<uint8_t> blank(DisplayMemoryBytes, 0);
    test::writeBytes(dir / "display.mem", blank);
    // Dots at (350, 150), (360, 150), (350, 160), (360, 160); then a straight
    // line in blue along row 150 from 360 to 324, through two of them.
    const auto run = test::runScript(dir, "key Enter\n"
                                          "type GSF\ntype T\nkey Enter Esc\n"
                                          "type LS\nkey Insert Left*2 Enter Esc\ndump drawn.mem\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto drawn = test::readBytes(dir / "drawn.mem");
    for (int x = 324; x <= 360; ++x) {
        const bool dot = x == 350 || x == 360;
        EXPECT_EQ(test::dumpPixel(drawn, x, 150), dot ? 6 : 1) << x; // a dot over blue shows 6
    }
    EXPECT_EQ(test::dumpPixel(drawn, 350, 160), 7);

    PlaneModel expected = PlaneModel::of(DisplayMemory(blank));
    for (int x = 324; x <= 360; ++x) expected.setColor(x, 150, 1);
    auto after = test::readBytes(dir / "display.mem");
    EXPECT_EQ(difference(expected, after, CanvasHeight), "");
}

} // namespace
} // namespace miravelt
