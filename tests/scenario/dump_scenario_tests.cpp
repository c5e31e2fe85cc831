// The Dump command in the running program, to each kind of printer, through
// headless scripts.

#include "output/print_rig.h"
#include "platform/video/display_memory.h"
#include "support/png_reading.h"
#include "support/scenario.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace miravelt {
namespace {

using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;
using Bytes = std::vector<uint8_t>;

// The printout the program should send for a picture held in display bytes.
Bytes printoutOf(Bytes picture, PrintOrientation o, int margin, bool reverse, int bands) {
    // The picture is taken by value because DisplayMemory is built over bytes it may change, and
    // the caller still needs its own. A band is eight rows of dots: upright 300 rows need 38 bands
    // (304 rows), sideways 720 columns need 90.
    const DisplayMemory display(picture);
    return test::expectedPrintout(display, o, margin, reverse, bands);
}

// Compares the canvas part of the three planes and nothing else, so dumps with different menus can
// still match. The size check comes first: a display file that is missing or short gives false
// instead of a read past its end.
bool sameCanvas(const Bytes& a, const Bytes& b) {
    if (a.size() < DisplayMemoryBytes || b.size() < DisplayMemoryBytes) return false;
    for (int p = 0; p < 3; ++p) {
        const auto start = static_cast<std::ptrdiff_t>(p * PlaneWindowBytes);
        if (!std::equal(a.begin() + start, a.begin() + start + CanvasBytes, b.begin() + start)) return false;
    }
    return true;
}

// The extension includes its dot and must match in case. A directory is listed in no fixed order,
// so the result is sorted to give the same order each time.
std::vector<std::filesystem::path> filesEndingIn(const ScratchDir& dir, const std::string& extension) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == extension) found.push_back(entry.path());
    std::ranges::sort(found);
    return found;
}

// Runs one script over a patterned picture and keeps the picture for comparison. The picture must
// be in display.mem before the program starts, so run is assigned in the body and not among the
// initialisers.
struct DumpRun {
    ScratchDir dir;
    Bytes picture = test::patternedDisplay();
    test::ScenarioRun run;
    DumpRun(const std::string& script, const std::vector<std::string>& args = {}) {
        test::writeBytes(dir / "display.mem", picture);
        run = runScript(dir, script, args);
    }
};

TEST(DumpScenario, EachPrintoutIsANewFileWithAPreviewOfThePicture) {
    DumpRun r("key Enter\ntype D\ndump menu.mem\ntype U\ndump after.mem\n");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    const auto menu = readBytes(r.dir / "menu.mem");
    EXPECT_EQ(dumpTextRow(menu, 24).substr(0, 39), "Dump:  Upright  Sideways  Margin  Video");
    // Column 7 is the U of Upright, after "Dump:" and two spaces; 0x1D marks the highlighted
    // entry.
    EXPECT_EQ(menu[TextAttrsOffset + 24 * 80 + 7], 0x1D);
    // After the printout the menu is back on Upright and the screen as it was.
    const auto after = readBytes(r.dir / "after.mem");
    EXPECT_EQ(after, menu);
    EXPECT_TRUE(sameCanvas(readBytes(r.dir / "display.mem"), r.picture));

    const auto printouts = filesEndingIn(r.dir, ".PRN");
    ASSERT_EQ(printouts.size(), 1u) << r.run.err;
    EXPECT_EQ(readBytes(printouts[0]), printoutOf(r.picture, PrintOrientation::Upright, 0, false, 38));
    EXPECT_NE(r.run.err.find("printout written to " + printouts[0].filename().string()), std::string::npos)
        << r.run.err;

    // The preview in the paper's proportions, 1/120 inch a pixel: a dot wherever the picture is not
    // black, each pixel showing the row of dots (1/72 inch apart) under its middle.
    const auto preview = test::readPng(std::filesystem::path(printouts[0]).replace_extension(".png"));
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->width, 720);
    // 304 rows at 120 pixels to 72 dots make 506.7, rounded up to 507.
    ASSERT_EQ(preview->height, 507); // 304 rows of dots, 304/72 inch
    const DisplayMemory display(r.picture);
    int misses = 0;
    for (int y = 0; y < 507; ++y)
        for (int x = 0; x < 720; ++x) {
            // The middle of pixel y is (2y + 1) / 240 inch down, times 72 rows to the inch: y = 1
            // gives 216 / 240 = 0, y = 2 gives 360 / 240 = 1 and y = 506 gives 303. Rows 300 to
            // 303 fill up the last band, so they must be white, and the test on row keeps
            // pixelColor within the picture.
            const int row = (2 * y + 1) * 72 / 240;
            const bool dot = row < 300 && pixelColor(display, x, row) != 0;
            // Every miss is counted, but only the first four are reported one by one, so a wholly
            // wrong preview does not flood the log.
            if (preview->at(x, y) != (dot ? 0x000000u : 0xFFFFFFu) && ++misses < 5)
                ADD_FAILURE() << "preview pixel " << x << ", " << y;
        }
    EXPECT_EQ(misses, 0);
}

TEST(DumpScenario, MarginAndReverseVideoSidewaysLeaveThePictureAsItWas) {
    DumpRun r("key Enter\ntype D\ndump before.mem\n"
              "type M\nkey Up*6 Down\ndump margin.mem\nkey Enter\n"
              "type V\ndump video.mem\ntype R\n"
              "type V\ndump video2.mem\nkey Esc\n"
              "type S\ndump after.mem\n");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(dumpTextRow(readBytes(r.dir / "margin.mem"), 24).substr(0, 16), "Left Margin: 05 ");
    const auto video = readBytes(r.dir / "video.mem");
    EXPECT_EQ(dumpTextRow(video, 24).substr(0, 23), "Video:  Normal  Reverse");
    EXPECT_EQ(video[TextAttrsOffset + 24 * 80 + 8], 0x1D); // on Normal, the video in use
    EXPECT_EQ(readBytes(r.dir / "video2.mem")[TextAttrsOffset + 24 * 80 + 16], 0x1D); // now on Reverse
    const auto after = readBytes(r.dir / "after.mem");
    EXPECT_EQ(after[TextAttrsOffset + 24 * 80 + 16], 0x1D); // the Dump menu on Sideways
    // Only the canvas is compared, since the menu highlight has moved from Upright to Sideways in
    // between.
    EXPECT_TRUE(sameCanvas(after, readBytes(r.dir / "before.mem")));
    const auto printouts = filesEndingIn(r.dir, ".PRN");
    ASSERT_EQ(printouts.size(), 1u);
    EXPECT_EQ(readBytes(printouts[0]), printoutOf(r.picture, PrintOrientation::Sideways, 5, true, 90));
}

TEST(DumpScenario, AKeyDuringBandTenStopsThePrintoutAndIsDropped) {
    // The Esc is set to arrive while the printout is under way. What was sent up to then stays in
    // the file: 11 bands instead of 38.
    DumpRun r("key Enter\ntype D\ndump before.mem\ntype U\npolls 10\ntypeahead Esc\ndump after.mem\n");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    const auto printouts = filesEndingIn(r.dir, ".PRN");
    ASSERT_EQ(printouts.size(), 1u);
    EXPECT_EQ(readBytes(printouts[0]), printoutOf(r.picture, PrintOrientation::Upright, 0, false, 11));
    // The Esc that stopped it did not leave the menu.
    EXPECT_EQ(readBytes(r.dir / "after.mem"), readBytes(r.dir / "before.mem"));
}

TEST(DumpScenario, AFileGivenIsAppendedToAndACommandGetsTheBytes) {
    ScratchDir other;
    const auto appended = (other / "printer.prn").string();
    // The second U prints again from the same menu, so the file must hold two printouts end to
    // end, and no numbered printer file may appear beside it.
    DumpRun toFile("key Enter\ntype DUU\n", {"--printer", appended});
    ASSERT_EQ(toFile.run.status, 0) << toFile.run.err;
    auto twice = printoutOf(toFile.picture, PrintOrientation::Upright, 0, false, 38);
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_EQ(readBytes(appended), twice);
    EXPECT_TRUE(filesEndingIn(toFile.dir, ".PRN").empty());

    // A leading bar makes the rest a shell command that reads the printout. Its relative file name
    // lands in the scenario's folder, where the test looks for it.
    DumpRun toCommand("key Enter\ntype DS\n", {"--printer", "|cat > got.prn"});
    ASSERT_EQ(toCommand.run.status, 0) << toCommand.run.err;
    EXPECT_EQ(readBytes(toCommand.dir / "got.prn"),
              printoutOf(toCommand.picture, PrintOrientation::Sideways, 0, false, 90));
}

TEST(DumpScenario, APrinterThatIsNotThereOrStopsLeavesThePictureAndTheStrip) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--printer", "none"}, "--printer none"},
        {{"--printer", "|head -c 1000 > got.prn"}, "stopped taking bytes"},
        {{"--printer", "no-such-folder/printer.prn"}, "nothing printed"},
    };
    for (const Case& c : cases) {
        // Right puts the highlight on Sideways before the first dump. After the failed printout
        // the whole dump must match, so the menu, its highlight and the picture all stay, and the
        // program still ends with status 0.
        DumpRun r("key Enter\ntype D\nkey Right\ndump before.mem\nkey Enter\ndump after.mem\n", c.args);
        ASSERT_EQ(r.run.status, 0) << r.run.err;
        EXPECT_NE(r.run.err.find(c.says), std::string::npos) << r.run.err;
        EXPECT_EQ(readBytes(r.dir / "after.mem"), readBytes(r.dir / "before.mem")) << c.says;
    }
    // The command took its first 1000 bytes before it ended.
    DumpRun early("key Enter\ntype DS\n", {"--printer", "|head -c 1000 > got.prn"});
    auto first = printoutOf(early.picture, PrintOrientation::Sideways, 0, false, 90);
    // head ends after 1000 bytes, so the expected printout is cut to that length: what arrived
    // before the failure must be its unchanged start.
    first.resize(1000);
    EXPECT_EQ(readBytes(early.dir / "got.prn"), first);
}

TEST(DumpScenario, AFolderThatCannotBeWrittenGetsNoPrintout) {
    // /proc takes no new files, whoever runs the test.
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", test::patternedDisplay());
    {
        // The inner block closes the stream, which flushes the script to disk before the program
        // reads it.
        std::ofstream script(dir / "run.script");
        script << "key Enter\ntype DU\ndump " << (dir / "after.mem").string() << "\n";
    }
    // The working folder is /proc, so the script, display and error files are named by their full
    // paths; the printout goes to the working folder and cannot be created there.
    const std::string command = "cd /proc && '" + std::string(MIRAVELT_BINARY) + "' --headless --script '" +
                                (dir / "run.script").string() + "' --display '" +
                                (dir / "display.mem").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto err = readBytes(dir / "err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("nothing printed"), std::string::npos);
    EXPECT_EQ(dumpTextRow(readBytes(dir / "after.mem"), 24).substr(0, 5), "Dump:");
}

TEST(DumpScenario, ThePreviewToolDrawsAStreamAndRefusesOtherBytes) {
    ScratchDir dir;
    test::writeBytes(dir / "good.prn", {0x1B, 0x40, 0x20, 0x1B, 0x4C, 0x02, 0x00, 0x80, 0x01, 0x0D, 0x0A});
    test::writeBytes(dir / "bad.prn", {0x1B, 0x40, 0x41, 0x42});
    auto preview = [&](const std::string& in, const std::string& out, const std::string& options = "") {
        const std::string command = "cd '" + dir.path().string() + "' && '" + std::string(MIRAVELT_BINARY) +
                                    "' --print-preview " + in + " " + out + options + " 2>err.txt";
        const int raw = std::system(command.c_str());
        // An end that is not a normal exit gives -1, which matches neither of the expected
        // statuses 0 and 2.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // The line feed of a reset printer, 1/6 inch: 20 pixels of 1/120 inch, or 12 dot rows with --png-exact.
    struct Shape {
        const char* options;
        int height;
        int lastDotRow; // a pixel row that shows the eighth row of dots
    };
    // At 120 pixels an inch, pixel row 12 is the first to show dot row 7: 25 * 72 / 240 = 7, while
    // row 11 gives 23 * 72 / 240 = 6. With --png-exact a pixel row is a dot row, so the eighth is
    // simply 7. The row just above must therefore be white in both.
    for (const Shape shape : {Shape{"", 20, 12}, Shape{" --png-exact", 12, 7}}) {
        EXPECT_EQ(preview("good.prn", "good.png", shape.options), 0);
        const auto image = test::readPng(dir / "good.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 14);
        EXPECT_EQ(image->height, shape.height);
        EXPECT_EQ(image->at(12, 0), 0u);
        EXPECT_EQ(image->at(13, shape.lastDotRow), 0u);
        EXPECT_EQ(image->at(13, shape.lastDotRow - 1), 0xFFFFFFu);
        EXPECT_EQ(image->at(13, 0), 0xFFFFFFu);
    }
    EXPECT_EQ(preview("bad.prn", "bad.png"), 2);
    // Each call of preview overwrites err.txt, so the message must be read before the next call.
    // Offset 2 is the third byte, the first one after the opening pair that both streams share.
    const auto err = readBytes(dir / "err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("offset 2: byte 41h"), std::string::npos);
    // A refused stream must not leave a picture behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
    EXPECT_EQ(preview("missing.prn", "missing.png"), 2);
}

} // namespace
} // namespace miravelt
