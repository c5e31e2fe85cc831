// The program from start-up to its end, driven through headless scripts.

#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace miravelt {
namespace {

using test::dumpPixel;
using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

using test::patternedDisplay;

// Expects two full display memories. Planes start 32768 bytes apart and only the first CanvasBytes
// of each are compared, so text, attributes and palette may differ.
bool canvasEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < CanvasBytes; ++i)
            if (a[static_cast<std::size_t>(p * 32768 + i)] != b[static_cast<std::size_t>(p * 32768 + i)])
                return false;
    return true;
}

TEST(StartupScenario, BannerOnABlankPaletteThenTheMainLoop) {
    ScratchDir dir;
    // The first dump comes before any key, while the banner is still up; Space then dismisses it
    // and the second dump shows the main loop.
    const auto run = runScript(dir, "dump banner.mem\nkey Space\ndump loop.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto banner = readBytes(dir / "banner.mem");
    ASSERT_EQ(banner.size(), DisplayMemoryBytes);
    EXPECT_EQ(dumpTextRow(banner, 6).substr(18, 44), "              M I R A V E L T               ");
    EXPECT_EQ(dumpTextRow(banner, 8).substr(18, 43), "A full-screen graphics editor for the TIPC.");
    EXPECT_EQ(dumpTextRow(banner, 12).substr(18, 27), "                version 1.1");
    EXPECT_EQ(dumpTextRow(banner, 5), std::string(80, ' '));
    // Column 32 is the M of the title: the row's text starts at column 18 and has 14 leading
    // spaces.
    EXPECT_EQ(banner[TextAttrsOffset + 6 * 80 + 32], 0x0F);
    // With the palette bytes of all three guns at zero the graphics stay dark behind the banner,
    // whatever the canvas holds.
    for (int gun = 0; gun < 3; ++gun) EXPECT_EQ(banner[PaletteOffset + gun], 0);

    const auto loop = readBytes(dir / "loop.mem");
    EXPECT_EQ(loop[PaletteOffset + 0], 0xAA);
    EXPECT_EQ(loop[PaletteOffset + 1], 0xCC);
    EXPECT_EQ(loop[PaletteOffset + 2], 0xF0);
    EXPECT_EQ(dumpTextRow(loop, 24).substr(0, 17), "No active command");
    EXPECT_EQ(dumpTextRow(loop, 6), std::string(80, ' '));
    // The current-colour box shows blue.
    EXPECT_EQ(dumpPixel(loop, 10, 270), 1);
}

TEST(StartupScenario, TheStartingPictureIsKeptAndLeftIntact) {
    ScratchDir dir;
    const auto picture = patternedDisplay();
    test::writeBytes(dir / "display.mem", picture);
    // The first Enter only dismisses the banner. The two Spaces hide the strip and bring it back,
    // so the picture beneath it is uncovered and covered again before the run ends.
    const auto run = runScript(dir, "key Enter\nkey Right*3 Down*2 Space Space Enter Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto after = readBytes(dir / "display.mem");
    EXPECT_TRUE(canvasEqual(after, picture));
    for (int row = 0; row < 25; ++row) EXPECT_EQ(dumpTextRow(after, row), std::string(80, ' '));
    EXPECT_EQ(after[PaletteOffset], 0xAA);
}

TEST(StartupScenario, TheCursorMovesAndIsClamped) {
    ScratchDir dir;
    // From (360, 150), 30 steps of 18 pixels left and 20 steps of 10 up would overshoot both edges
    // (540 and 200 pixels), so the cursor must stop at 0, 0.
    const auto run = runScript(
        dir, "key Enter Left*30 Up*20\ndump corner.mem\nkey FineRight*5 FineDown*7\ndump moved.mem\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto corner = readBytes(dir / "corner.mem");
    EXPECT_EQ(dumpTextRow(corner, 24).substr(63, 15), "x:   0  y:   0 ");
    // The crosshair's right arm at (2..4, 0) is inverted over black.
    EXPECT_EQ(dumpPixel(corner, 2, 0), 7);
    // The crosshair leaves its centre pixel alone, so the point under the cursor stays visible.
    EXPECT_EQ(dumpPixel(corner, 0, 0), 0);
    EXPECT_EQ(dumpPixel(corner, 0, 2), 7);
    const auto moved = readBytes(dir / "moved.mem");
    // Fine keys move one pixel each. Counting from exactly 0 also shows that the overshoot was
    // dropped, not remembered.
    EXPECT_EQ(dumpTextRow(moved, 24).substr(63, 15), "x:   5  y:   7 ");
}

TEST(StartupScenario, ScreenshotIsAPngOfTheScreen) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\nscreenshot shot.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto png = readBytes(dir / "shot.png");
    // The header checks below index up to byte 23, so a shorter file has to end the test here.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the PNG signature is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // Width and height in the header.
    EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], 720);
    // PNG stores numbers with the high byte first: a height of 300 is 0, 0, 1, 44, as 256 + 44.
    EXPECT_EQ((png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23], 300);
}

TEST(StartupScenario, ADumpThatCannotBeWrittenFailsTheRun) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\ndump no/such/folder/d.mem\ndump ok.mem\n");
    // Status 1 marks a run that went on to its end with a failed write; the dump after the failed
    // one is still made.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no/such/folder/d.mem"), std::string::npos) << run.err;
    EXPECT_EQ(readBytes(dir / "ok.mem").size(), DisplayMemoryBytes);
}

TEST(StartupScenario, ADisplayFileOfAnotherSizeIsRefusedAndLeftAlone) {
    ScratchDir dir;
    const std::vector<uint8_t> odd(1000, 0x5A);
    test::writeBytes(dir / "display.mem", odd);
    const auto run = runScript(dir, "key Enter\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("1000"), std::string::npos) << run.err;
    // Comparing the full contents shows that the file was neither resized nor partly overwritten
    // before the refusal.
    EXPECT_EQ(readBytes(dir / "display.mem"), odd);
}

TEST(StartupScenario, ASecondProgramOnTheSameDisplayIsRefused) {
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", std::vector<uint8_t>(DisplayMemoryBytes, 0));
    // An flock lock belongs to the open file, so the one taken here stands in for another running
    // program. LOCK_NB makes the test fail rather than hang if the lock is not free.
    const int fd = open((dir / "display.mem").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto run = runScript(dir, "key Enter\n");
    // Closing the descriptor gives up the lock, so this has to wait until the run is over.
    close(fd);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("in use"), std::string::npos) << run.err;
}

TEST(StartupScenario, ABadScriptLineIsReportedAndNothingIsTouched) {
    ScratchDir dir;
    const auto run = runScript(dir, "key Enter\n# fine\nkey Sideways\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(":3:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Sideways"), std::string::npos) << run.err;
    // The valid first line must not have been acted on either: the whole script is checked before
    // the display file is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "display.mem"));
}

TEST(StartupScenario, TooLittleMemory) {
    ScratchDir dir;
    const auto none = runScript(dir, "dump never.mem\n", {"--memory", "16"});
    // Running out of memory at the start is told on standard output and still ends with status 0;
    // the script's dump never happens.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "ERROR: Out of memory\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "never.mem"));

    // Room for the block and font buffers but not for undo: the program runs.
    const auto noUndo = runScript(dir, "key Enter\ndump loop.mem\n", {"--memory", "100"});
    EXPECT_EQ(noUndo.status, 0);
    EXPECT_EQ(noUndo.out, "");
    EXPECT_EQ(dumpTextRow(readBytes(dir / "loop.mem"), 24).substr(0, 17), "No active command");
}

} // namespace
} // namespace miravelt
