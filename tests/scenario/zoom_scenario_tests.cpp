// The Zoom command through the built program: the window on either side, the
// pixel edit, and the area under the window put back on every way out.

#include "support/canvas_model.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::PlaneModel;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

struct Pixel {
    int x, y;
    uint8_t color;
};

struct ZoomRun {
    int status;
    std::string err;
    std::vector<uint8_t> dump;    // "dump during.mem" in the script, if any
    std::vector<uint8_t> later;   // "dump later.mem", if any
    std::vector<uint8_t> display; // the display file at the end
};

ZoomRun runOnPicture(const std::string& script, const std::vector<std::string>& args = {}) {
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", test::patternedDisplay());
    const auto run = runScript(dir, "key Enter\n" + script, args);
    return {run.status, run.err, readBytes(dir / "during.mem"), readBytes(dir / "later.mem"),
            readBytes(dir / "display.mem")};
}

// The whole display file is the picture before, with these pixels changed.
std::string changedOnly(const ZoomRun& run, const std::vector<Pixel>& pixels) {
    std::vector<uint8_t> picture = test::patternedDisplay();
    PlaneModel expected = PlaneModel::of(DisplayMemory(picture));
    for (const Pixel& p : pixels) expected.setColor(p.x, p.y, p.color);
    if (run.display.size() != DisplayMemoryBytes) return "no display file";
    std::vector<uint8_t> bytes = run.display;
    return test::firstDifference(expected, DisplayMemory(bytes), CanvasBytes);
}

// From the start position (360, 150) to column x and row y.
std::string moveTo(int x, int y) {
    std::string keys = "key";
    for (int dx = x - 360; dx != 0; dx += dx > 0 ? -1 : 1) keys += dx > 0 ? " FineRight" : " FineLeft";
    for (int dy = y - 150; dy != 0; dy += dy > 0 ? -1 : 1) keys += dy > 0 ? " FineDown" : " FineUp";
    return keys == "key" ? "" : keys + "\n";
}

TEST(ZoomScenario, AnEditShowsAtOnceAndEveryWayOutPutsTheWindowAreaBack) {
    struct Case {
        int x, y;
        int windowFirstColumn;
        const char* leave;
    };
    // Either side of the side rule, and a source at the right edge.
    const Case cases[] = {
        {384, 150, 464, "key Esc Esc\n"},
        {385, 150, 64, "key Esc Esc\n"},
        {719, 40, 64, "key Esc Esc\n"},
        {384, 150, 464, "type L\nkey Esc Esc\n"}, // another command, chosen during the edit
        {385, 150, 64, "type Q\nkey Esc\n"},
    };
    for (const Case& c : cases) {
        // The pixel one left of and one below the source's top-right corner, in colour 5.
        const ZoomRun run = runOnPicture(moveTo(c.x, c.y) +
                                         "type Z\nkey Enter FineLeft FineDown\ntype 5\n"
                                         "key Enter\ndump during.mem\n" +
                                         c.leave);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.dump.size(), DisplayMemoryBytes);
        EXPECT_EQ(test::dumpPixel(run.dump, c.x - 1, c.y + 1), 5) << c.x;
        // Its FatPixel is source column 46, row 1 of the window.
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                EXPECT_EQ(test::dumpPixel(run.dump, c.windowFirstColumn + 4 * 46 + dx, 104 + dy), 5) << c.x;
        // The window frame is drawn on the black of the cleared area.
        EXPECT_EQ(test::dumpPixel(run.dump, c.windowFirstColumn - 2, 150), 7) << c.x;
        EXPECT_EQ(test::dumpTextRow(run.dump, 24).substr(0, 16), "Zoom: pixel edit");
        EXPECT_EQ(changedOnly(run, {{c.x - 1, c.y + 1, 5}}), "") << c.x << " " << c.leave;
    }
}

TEST(ZoomScenario, EnterOutsideTheSourceChangesNothing) {
    // Into the window itself, and just left of the source.
    for (const char* keys : {"key Right*10 Enter\n", "key FineLeft*48 Enter\n", "key FineRight Enter\n"}) {
        const ZoomRun run = runOnPicture(std::string("type Z\nkey Enter\ntype 6\n") + keys + "key Esc Esc\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(changedOnly(run, {}), "") << keys;
    }
}

TEST(ZoomScenario, F1AndIconsDoNothingDuringTheEditAndWorkAgainInTheSourceStep) {
    const ZoomRun run = runOnPicture("type Z\nkey Enter\ntype 5\nkey Enter F1\ntype I\ndump during.mem\n"
                                     "key Esc\ntype I\ndump later.mem\nkey F1 Esc\n",
                                     {"--undo"});
    ASSERT_EQ(run.status, 0) << run.err;
    // During the edit: the strip stays at the bottom and the edit stays.
    EXPECT_EQ(test::dumpTextRow(run.dump, 24).substr(0, 16), "Zoom: pixel edit");
    EXPECT_EQ(test::dumpPixel(run.dump, 360, 150), 5);
    // In the source step the strip moved to the top, and F1 took the edit back.
    EXPECT_EQ(test::dumpTextRow(run.later, 0).substr(0, 18), "Zoom: source block");
    EXPECT_EQ(changedOnly(run, {}), "");
}

TEST(ZoomScenario, FramesLeaveNoTraceWhenSpaceHidesOrShowsTheStripDuringTheEdit) {
    // Sources whose frame reaches under the strip: its bottom row at 264
    // with the strip at the bottom, its top row at 35 with it at the top.
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"bottom, hidden", moveTo(500, 239) + "type Z\nkey Enter Space FineLeft Esc Esc\n"},
        {"bottom, hidden and shown", moveTo(500, 239) + "type Z\nkey Enter Space FineLeft Space Esc Esc\n"},
        {"top, hidden", "type I\n" + moveTo(500, 36) + "type Z\nkey Enter Space FineLeft Esc Esc\n"},
        {"top, hidden and shown",
         "type I\n" + moveTo(500, 36) + "type Z\nkey Enter Space FineLeft Space Esc Esc\n"},
    };
    for (const Case& c : cases) {
        const ZoomRun run = runOnPicture(c.script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(changedOnly(run, {}), "") << c.what;
    }
}

TEST(ZoomScenario, ASourceReachingUnderTheStripIsOutOfBounds) {
    const ZoomRun run = runOnPicture("key Down*10\ntype Z\nkey Enter\ndump during.mem\n"
                                     "key Up*2 Enter\ntype 3\nkey Enter Esc Esc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::dumpTextRow(run.dump, 24), "Out of bounds" + std::string(67, ' '));
    // The Up that ended the wait moved the source; the edit was made there.
    EXPECT_EQ(changedOnly(run, {{360, 230, 3}}), "");
}

TEST(ZoomScenario, TheMiddleButtonHeldPaintsATrailUnderTheContinuousBrush) {
    // Three packets one count left with the middle button held, then up.
    const std::string drag = "mouse 85 ff 00 00 00\nmouse 85 ff 00 00 00\nmouse 85 ff 00 00 00\n"
                             "mouse 87 00 00 00 00\n";
    struct Case {
        const char* what;
        const char* brush;
        std::vector<Pixel> painted;
    };
    const Case cases[] = {
        {"Continuous", "", {{359, 150, 1}, {358, 150, 1}, {357, 150, 1}}},
        {"Singular", "type SMBS\nkey Esc\n", {{359, 150, 1}}},
    };
    for (const Case& c : cases) {
        const ZoomRun run = runOnPicture(
            std::string(c.brush) + "type Z\nkey Enter\n" + drag + "key Esc Esc\n", {"--mouse", "1"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(changedOnly(run, c.painted), "") << c.what;
    }
}

} // namespace
} // namespace miravelt
