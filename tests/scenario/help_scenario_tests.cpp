// The Help command in the running program, through headless scripts.

#include "output/help_pages.h"
#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

const std::string DataFolder = MIRAVELT_SOURCE_DATA_DIR;

// Lines are found by a fixed stride of HelpLineBytes, not by searching for line ends, and only the
// HelpLineCharacters shown on a row are returned. n counts from 0 and must name a line the file
// holds in full.
std::string helpLine(int n) {
    const auto file = readBytes(std::filesystem::path(DataFolder) / "MIRAVELT.HLP");
    const auto at = file.begin() + static_cast<std::ptrdiff_t>(n) * HelpLineBytes;
    return {at, at + HelpLineCharacters};
}

std::array<uint8_t, 3> palette(const Bytes& dump) {
    return {dump[PaletteOffset], dump[PaletteOffset + 1], dump[PaletteOffset + 2]};
}

// Runs the whole script in its constructor, so a test only has to check the status and then read
// the dumps. The folder is a member because the dumps are read from it after the run.
struct HelpRun {
    ScratchDir dir;
    test::ScenarioRun run;
    HelpRun(const std::string& script, const std::string& data = DataFolder) {
        // The picture must be in place before the run starts: the tests compare whole dumps and
        // palettes to see it hidden, kept or brought back.
        test::writeBytes(dir / "display.mem", test::patternedDisplay());
        run = runScript(dir, script, {"--data", data});
    }
    Bytes dump(const std::string& name) const { return readBytes(dir / name); }
};

TEST(HelpScenario, APageHidesThePictureAndTheMenuComesBackOnItsItem) {
    HelpRun r("key Enter\ntype H\ndump menu.mem\ntype M\ndump page.mem\nkey Space\ndump back.mem\n"
              "type I\ndump icons.mem\nkey Enter\n");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    const auto menu = r.dump("menu.mem");
    EXPECT_EQ(dumpTextRow(menu, 24),
              "Help1:  Main  Icons  System  Lines  Erase  Conics  Help2" + std::string(24, ' '));
    const auto page = r.dump("page.mem");
    for (int row = 0; row < 25; ++row) EXPECT_EQ(dumpTextRow(page, row), helpLine(row)) << row;
    EXPECT_EQ(palette(page), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(r.dump("back.mem"), menu); // the picture, the strip and the menu on Main
    const auto icons = r.dump("icons.mem");
    for (int row = 0; row < 9; ++row) EXPECT_EQ(dumpTextRow(icons, row), helpLine(25 + row)) << row;
    for (int row = 9; row < 25; ++row) EXPECT_EQ(dumpTextRow(icons, row), std::string(80, ' ')) << row;
}

TEST(HelpScenario, Help2ShowsTheLastTopicsAndEscLeavesTheCommand) {
    // The first H opens Help and the second picks Help2 from its first menu. D is typed straight
    // after the Quit page is closed, so the menu must still be Help2 then.
    HelpRun r("key Enter\ntype HH\ndump help2.mem\ntype Q\ndump quit.mem\nkey Enter\n"
              "type D\ndump dump.mem\nkey Enter\ndump menu.mem\nkey Esc\ndump left.mem\n");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    const auto help2 = r.dump("help2.mem");
    EXPECT_EQ(dumpTextRow(help2, 24).substr(0, 56),
              "Help2:  Paint  Text  Block  Zoom  Grid  File  Dump  Quit");
    // Attributes take one byte a cell and 80 a row, so this is row 24, column 8, where "Paint"
    // begins after "Help2:" and two spaces.
    EXPECT_EQ(help2[TextAttrsOffset + 24 * 80 + 8], 0x1D); // on Paint
    const auto quit = r.dump("quit.mem");
    for (int row = 0; row < 9; ++row) EXPECT_EQ(dumpTextRow(quit, row), helpLine(250 + row)) << row;
    EXPECT_EQ(dumpTextRow(quit, 9), std::string(80, ' '));
    const auto dump = r.dump("dump.mem");
    for (int row = 0; row < 24; ++row) EXPECT_EQ(dumpTextRow(dump, row), helpLine(226 + row)) << row;
    EXPECT_EQ(r.dump("menu.mem")[TextAttrsOffset + 24 * 80 + 46], 0x1D); // back on Dump
    EXPECT_EQ(dumpTextRow(r.dump("left.mem"), 24).substr(0, 17), "No active command");
}

TEST(HelpScenario, WithoutAHelpFileEveryPageSaysSo) {
    // This folder stands in for the data folder only. The run works in a folder of its own, where
    // no help file is written either.
    ScratchDir empty;
    HelpRun r("key Enter\ntype H\ndump menu.mem\ntype S\ndump missing.mem\nkey Enter\ndump back.mem\n",
              empty.path().string());
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    const auto menu = r.dump("menu.mem");
    const auto missing = r.dump("missing.mem");
    EXPECT_EQ(dumpTextRow(missing, 24), "Help file is missing.  Press any key..." + std::string(41, ' '));
    EXPECT_EQ(missing[TextAttrsOffset + 24 * 80], 0x0E);
    EXPECT_EQ(palette(missing), palette(menu));
    // Everything before the text characters must be the same as under the menu: unlike a page, the
    // message leaves the picture as it was, and the palette too.
    EXPECT_TRUE(std::equal(menu.begin(), menu.begin() + TextCharsOffset, missing.begin()));
    EXPECT_EQ(r.dump("back.mem")[TextAttrsOffset + 24 * 80 + 21], 0x1D); // the menu on System
}

TEST(HelpScenario, AHelpFileInTheCurrentDirectoryComesFirstAndMayBeShort) {
    // HelpRun would start the program in its constructor, before the help file could be written,
    // so this test sets up its folder itself.
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", test::patternedDisplay());
    // One full line of 80 characters and its line end, then a second that stops after three
    // characters with no line end.
    std::string text = std::string(80, 'x') + "\r\n" + "cut";
    test::writeBytes(dir / "MIRAVELT.HLP", {text.begin(), text.end()});
    // The data folder still has the full help file, so the row of x's below can only come from the
    // one in the current directory.
    const auto run = runScript(dir, "key Enter\ntype HM\ndump page.mem\n", {"--data", DataFolder});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto page = readBytes(dir / "page.mem");
    EXPECT_EQ(dumpTextRow(page, 0), std::string(80, 'x'));
    EXPECT_EQ(dumpTextRow(page, 1), "cut" + std::string(77, ' '));
    // Rows past the end of the short file are blank; they are not filled from the data folder's
    // file.
    for (int row = 2; row < 25; ++row) EXPECT_EQ(dumpTextRow(page, row), std::string(80, ' ')) << row;
}

} // namespace
} // namespace miravelt
