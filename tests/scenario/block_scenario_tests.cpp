// Block copy, move and fill through the built program, checked in the display file.

#include "support/canvas_model.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::PlaneModel;

using test::patternedDisplay;

PlaneModel modelOf(std::vector<uint8_t>& bytes) { return PlaneModel::of(DisplayMemory(bytes)); }

std::string canvasDifference(const PlaneModel& expected, std::vector<uint8_t>& bytes) {
    if (bytes.size() != DisplayMemoryBytes) return "no display file";
    return test::firstDifference(expected, DisplayMemory(bytes), CanvasBytes);
}

void copyPixels(const PlaneModel& from, PlaneModel& to, int sx, int sy, int dx, int dy, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) to.setColor(dx + x, dy + y, from.color(sx + x, sy + y));
}

TEST(BlockScenario, CopyMoveAndFillLeaveTheirPictureInTheDisplayFile) {
    test::ScratchDir dir;
    auto picture = patternedDisplay();
    test::writeBytes(dir / "display.mem", picture);
    // Copy the 18 x 10 block at the cursor one step right; move that copy two
    // rows of steps down; fill the block one step left of it in colour 4.
    const auto run = test::runScript(dir, "key Enter\n"
                                          "type BC\nkey Enter Right Enter Esc Esc\n"
                                          "type M\nkey Enter Down Down Enter Esc\n"
                                          "type F4\nkey Left Enter Esc Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const PlaneModel original = modelOf(picture);
    PlaneModel copied = original;
    copyPixels(original, copied, 343, 150, 361, 150, 18, 10);
    PlaneModel expected = copied;
    expected.fill(361, 150, 378, 159, 0);
    copyPixels(copied, expected, 361, 150, 361, 170, 18, 10);
    expected.fill(343, 170, 360, 179, 4);
    auto after = test::readBytes(dir / "display.mem");
    EXPECT_EQ(canvasDifference(expected, after), "");
}

TEST(BlockScenario, OutOfBoundsIsReportedAndTheNextKeyStillMovesTheBlock) {
    test::ScratchDir dir;
    auto picture = patternedDisplay();
    test::writeBytes(dir / "display.mem", picture);
    // From the left edge the first anchor lies off the Canvas.
    const auto run = test::runScript(dir, "key Enter Left*25\n"
                                          "type BC\nkey Enter\ndump report.mem\n"
                                          "key Right Enter Down Enter Esc Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = test::readBytes(dir / "report.mem");
    EXPECT_EQ(test::dumpTextRow(report, 24), "Out of bounds" + std::string(67, ' '));
    EXPECT_EQ(report[TextAttrsOffset + 24 * 80], 0x0E);

    const PlaneModel original = modelOf(picture);
    PlaneModel expected = original;
    copyPixels(original, expected, 1, 150, 1, 160, 18, 10); // cursor (18, 150) after the Right
    auto after = test::readBytes(dir / "display.mem");
    EXPECT_EQ(canvasDifference(expected, after), "");
}

// The even-size and square rules never move the cursor past the screen's edges:
// a block whose shape would need it is refused, and the labels and the status
// read a cursor on the screen (once column 720 read a label past its table).
TEST(BlockScenario, ShapeRulesAtTheEdgesRefuseTheBlockAndKeepTheCursorOnTheScreen) {
    struct Case {
        const char* what;
        std::string script; // ends with a dump in report.mem
        int menuRow;
        std::string shown; // at the start of the menu row in the dump
    };
    const Case cases[] = {
        {"Enlarge with the strip at the top, the cursor up in the icon row at column 719",
         "key Enter\ntype I\ntype BSE\nkey Insert AltRight*6\nkey AltUp*3\nkey Up\ndump report.mem\n", 0,
         std::string(76, ' ') + "Quit"},
        {"Enlarge 377 wide to column 719",
         "key Enter\ntype BSE\nkey Insert AltRight*6\nkey Enter\ndump report.mem\n", 24, "Out of bounds"},
        {"Clockwise with a side past column 719",
         "key Enter Right*18\ntype BRC\nkey Insert AltUp*2\nkey Enter\ndump report.mem\n", 24,
         "Out of bounds"},
        {"Enlarge from the first row below the strip at the top",
         "key Enter\ntype I\ntype BSE\nkey FineDown Insert AltUp*2 Up*3 FineUp*3 Enter\ndump report.mem\n", 0,
         "Out of bounds"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        auto picture = patternedDisplay();
        test::writeBytes(dir / "display.mem", picture);
        const auto run = test::runScript(dir, c.script + "key Esc Esc Esc Esc\n");
        ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        const auto report = test::readBytes(dir / "report.mem");
        EXPECT_EQ(test::dumpTextRow(report, c.menuRow).substr(0, c.shown.size()), c.shown) << c.what;
        auto after = test::readBytes(dir / "display.mem");
        EXPECT_EQ(canvasDifference(modelOf(picture), after), "") << c.what;
    }
}

} // namespace
} // namespace miravelt
