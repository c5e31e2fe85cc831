// The File command in the running program, on drives mapped onto the test's
// folders, checked in the script's dumps and in the files it leaves.

#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace miravelt {
namespace {

using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

TEST(FileScenario, DirectoryPageOfAHundredAndFiftyPictures) {
    ScratchDir dir;
    // Creating the files from P149 down to P000 makes creation order the reverse of name order, so
    // a page that listed them as they were made would fail.
    for (int i = 149; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%03d.pic", i);
        test::writeBytes(dir / name, {0});
    }
    const auto run = runScript(dir, "key Enter\ntype FPD\ndump page.mem\nkey Esc Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto page = readBytes(dir / "page.mem");
    ASSERT_EQ(page.size(), DisplayMemoryBytes);
    EXPECT_EQ(dumpTextRow(page, 0), std::string(29, ' ') + "Directory of pictures" + std::string(30, ' '));
    EXPECT_EQ(dumpTextRow(page, 2), "Directory: C:\\" + std::string(66, ' '));
    // Eight names a row in name order, the first hundred.
    EXPECT_EQ(dumpTextRow(page, 4),
              "P000      P001      P002      P003      P004      P005      P006      P007      ");
    // Names 0 to 7 are on row 4, so name 96 starts row 4 + 96 / 8 = 16. The hundred ends there
    // after four names of ten columns, which leaves columns 40 to 79 blank.
    EXPECT_EQ(dumpTextRow(page, 16).substr(0, 40), "P096      P097      P098      P099      ");
    EXPECT_EQ(dumpTextRow(page, 16).substr(40), std::string(40, ' '));
    const std::string count = dumpTextRow(page, 20);
    EXPECT_EQ(count.substr(0, 15), "    100 files, ");
    // The free space depends on the machine, so its value is not compared: a digit must stand in
    // column 24, right before the unit.
    EXPECT_TRUE(count[24] >= '0' && count[24] <= '9') << count;
    EXPECT_EQ(count.substr(25), " KB free" + std::string(47, ' '));
    EXPECT_EQ(dumpTextRow(page, 23), std::string(31, ' ') + "Press any key..." + std::string(33, ' '));
    // The OR is 0 only when all three palette bytes are 0.
    EXPECT_EQ(page[PaletteOffset] | page[PaletteOffset + 1] | page[PaletteOffset + 2], 0)
        << "the picture hidden";
    const auto after = readBytes(dir / "display.mem");
    EXPECT_EQ(after[PaletteOffset], 0xAA) << "and shown again";
}

TEST(FileScenario, SavingOnAMappedDriveAndLoadingItBack) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "disk" / "pics");
    // A picture with one white word, saved on drive D: in its folder PICS.
    std::vector<uint8_t> display(DisplayMemoryBytes, 0);
    // The same byte is set in all three planes, so its eight pixels have every colour bit on.
    for (int p = 0; p < 3; ++p) display[static_cast<std::size_t>(p) * PlaneWindowBytes + 920] = 0xFF;
    test::writeBytes(dir / "display.mem", display);
    const std::string script = "key Enter\n"
                               "type FD\nkey Backspace*3\ntype d:\\pics\nkey Enter\n"
                               "type PS\nkey Backspace*7\ntype one\nkey Enter Esc Esc Esc\n";
    const auto run = runScript(dir, script, {"--drive", "D=" + (dir / "disk").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The name was typed as "one" without an extension; the file must be found in capitals and
    // with .PIC added.
    const auto saved = readBytes(dir / "disk" / "pics" / "ONE.PIC");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.size(), 36u) << "blank words, the one word as a literal, blank words: 12 bytes a plane";

    // Loaded with Invert on the same picture: black.
    const auto back = runScript(dir,
                                "key Enter\ntype FD\nkey Backspace*3\ntype d:\\pics\nkey Enter\n"
                                "type PMIL\nkey Enter Esc Esc Esc\n",
                                {"--drive", "d=" + (dir / "disk").string()});
    ASSERT_EQ(back.status, 0) << back.err;
    // The test drew this byte as 0xFF, so the 0 shows that the second run changed it and did not
    // just leave the display file alone.
    EXPECT_EQ(readBytes(dir / "display.mem")[920], 0);
}

TEST(FileScenario, ABadDriveOptionIsRefused) {
    ScratchDir dir;
    // The folder "none" is never created, so the drive has nothing to map onto.
    const auto run = runScript(dir, "key Esc\n", {"--drive", "D=" + (dir / "none").string()});
    EXPECT_EQ(run.status, 2);
    // Only the option's name is looked for, which leaves the rest of the message free to change.
    EXPECT_NE(run.err.find("--drive"), std::string::npos) << run.err;
}

} // namespace
} // namespace miravelt
