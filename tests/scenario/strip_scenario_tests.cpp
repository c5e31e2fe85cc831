// The strip, colour choice, labels and Quit, driven through headless scripts.

#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::dumpPixel;
using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

// The cursor starts at (360, 150); Down*12 brings it to row 270, on the icon bar.
TEST(StripScenario, ColoursByDigitAndBySwatch) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\ntype 6\ndump digit.mem\n"
                                    // to the swatch of colour 2 (x 120-139, upper row): 360 - 13*18 = 126
                                    "key Down*12 Left*13 Enter\ndump swatch.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The pixel (10, 270) lies in the current-colour box, so its value is the colour in use.
    EXPECT_EQ(dumpPixel(readBytes(dir / "digit.mem"), 10, 270), 6);
    const auto swatch = readBytes(dir / "swatch.mem");
    EXPECT_EQ(dumpPixel(swatch, 10, 270), 2);
    EXPECT_EQ(dumpTextRow(swatch, 24).substr(14, 5), "2-red");
}

TEST(StripScenario, LabelsUnderTheCursorAndTheStripAtTheTop) {
    ScratchDir dir;
    // After Down*12 the cursor is at (360, 270). Later, Up*30 runs into the top edge and Down*2
    // brings it to row 20, on the icon bar in its new place.
    const auto run = runScript(dir, "key Enter Down*12\ndump label.mem\n"
                                    "type I\ndump top.mem\n"
                                    "key Up*30 Down*2\ndump toplabel.mem\n"
                                    "key Space\ndump hidden.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto label = readBytes(dir / "label.mem");
    // A text column is 9 pixels wide (720 / 80), so x 360 is column 40, where the label starts.
    EXPECT_EQ(dumpTextRow(label, 24).substr(40, 5), "Paint"); // x 360 is the Paint icon
    const auto top = readBytes(dir / "top.mem");
    EXPECT_EQ(dumpPixel(top, 400, 20), dumpPixel(label, 400, 270)); // the icon bar moved up
    EXPECT_EQ(dumpTextRow(top, 24), std::string(80, ' '));
    const auto topLabel = readBytes(dir / "toplabel.mem");
    EXPECT_EQ(dumpTextRow(topLabel, 0).substr(40, 5), "Paint");
    const auto hidden = readBytes(dir / "hidden.mem");
    // With the strip hidden, both its text row and its pixels must be gone, showing the empty
    // canvas again.
    EXPECT_EQ(dumpTextRow(hidden, 0), std::string(80, ' '));
    EXPECT_EQ(dumpPixel(hidden, 400, 20), 0);
}

TEST(StripScenario, QuitNoAndEscChangeNothingAndYesLeavesThePicture) {
    ScratchDir dir;
    std::vector<uint8_t> picture(DisplayMemoryBytes, 0);
    // Only the first plane is filled, with a count that wraps every 256 bytes; the other two stay
    // zero.
    for (int i = 0; i < CanvasBytes; ++i) picture[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    test::writeBytes(dir / "display.mem", picture);
    // The menu is left without quitting in three ways: the letter N, Esc, and Right then Enter,
    // which moves the highlight from Yes to No. Q is typed in both cases to show that either opens
    // the menu.
    const auto run = runScript(dir,
                               "key Enter\ndump before.mem\n"
                               "type Q\ndump menu.mem\n"
                               "type N\ndump no.mem\n"
                               "type q\nkey Esc\ndump esc.mem\n"
                               "type q\nkey Right Enter\ndump no2.mem\n"
                               "type QY\n"
                               "key Right\n"); // never read: the program has ended
    ASSERT_EQ(run.status, 0) << run.err;
    const auto before = readBytes(dir / "before.mem");
    const auto menu = readBytes(dir / "menu.mem");
    EXPECT_EQ(dumpTextRow(menu, 24).substr(0, 14), "Quit:  Yes  No");
    // Column 7 is the Y of Yes, after "Quit:" and two spaces.
    EXPECT_EQ(menu[TextAttrsOffset + 24 * 80 + 7], 0x1D); // Yes highlighted
    // The Quit icon (x 680-719) is inverted while its menu is up.
    EXPECT_EQ(dumpPixel(menu, 700, 266), 7 - dumpPixel(before, 700, 266));
    for (const char* name : {"no.mem", "esc.mem", "no2.mem"}) {
        const auto after = readBytes(dir / name);
        // All three plane windows are compared with the state before the menu, strip and cursor
        // included, so the inverted Quit icon must have been restored.
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + 3 * 32768, after.begin())) << name;
        EXPECT_EQ(dumpTextRow(after, 24).substr(0, 17), "No active command") << name;
    }
    const auto end = readBytes(dir / "display.mem");
    // Here the comparison is with the picture as loaded, not with before.mem, which still had the
    // strip and cursor drawn over it.
    EXPECT_TRUE(std::equal(picture.begin(), picture.begin() + CanvasBytes, end.begin()));
    for (int row = 0; row < 25; ++row) EXPECT_EQ(dumpTextRow(end, row), std::string(80, ' '));
    EXPECT_EQ(end[PaletteOffset + 1], 0xCC);
}

TEST(StripScenario, MouseBytesWithoutAMouseAreLost) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\nmouse 83 00 00 00 00\nkey Right\ndump after.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // One step right of 360 is 378: the five mouse bytes neither moved the cursor nor swallowed
    // the key after them.
    EXPECT_EQ(dumpTextRow(readBytes(dir / "after.mem"), 24).substr(63, 15), "x: 378  y: 150 ");
}

} // namespace
} // namespace miravelt
