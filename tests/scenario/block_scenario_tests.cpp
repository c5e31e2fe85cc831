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

} // namespace
} // namespace miravelt
