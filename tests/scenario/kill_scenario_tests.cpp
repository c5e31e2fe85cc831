// A run killed in the middle of things (kill -9, a crash, a lost window)
// leaves the next start the picture without the marks of the moment: killed
// and started once more only to quit, each state leaves the display file as
// the same script ended cleanly does.

#include "files/picture_format.h"
#include "platform/host/display_file.h"
#include "platform/host/history_file.h"
#include "platform/video/display_memory.h"
#include "platform/video/marks_record.h"
#include "support/child_process.h"
#include "support/scenario.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::ChildEnd;
using test::ChildProcess;
using test::programPath;
using test::readBytes;
using test::ScratchDir;

const std::filesystem::path DataFolder = MIRAVELT_SOURCE_DATA_DIR;

// The rows kept under a strip are not the picture: a clean end and a start
// after a kill leave in them whatever their last strip covered.
bool underStrip(std::size_t i) {
    return i < TextCharsOffset && i % PlaneWindowBytes >= static_cast<std::size_t>(CanvasBytes);
}

std::size_t firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!underStrip(i) && a[i] != b[i]) return i;
    return a.size() == b.size() ? std::string::npos : 0;
}

ChildEnd runIn(const ScratchDir& dir, const std::string& name, const std::string& script,
               const std::vector<std::string>& extra) {
    std::ofstream(dir / name) << script;
    std::vector<std::string> args = {programPath(), "--headless", "--script",
                                     name,          "--display",  "display.mem"};
    args.insert(args.end(), extra.begin(), extra.end());
    return ChildProcess(args, dir.path()).finish();
}

struct KilledState {
    const char* what;
    const char* script; // ends in the state; the kill comes at its next wait, or after polls at a look
    bool marked;        // marks lie in the picture at the kill
    int stripRow;       // the strip's first row at the kill, -1 when hidden
    std::vector<std::string> options{};
};

// A history of 1,000 states, each a picture file of a picture of its own.
const std::vector<uint8_t>& thousandStates() {
    static const std::vector<uint8_t> bytes = [] {
        ScratchDir dir;
        {
            HistoryFile file;
            std::string error;
            EXPECT_TRUE(file.open(dir / "h.history", error)) << error;
            std::vector<uint8_t> planes(3 * PicturePlaneBytes, 0);
            const std::span<const uint8_t> p(planes);
            for (int n = 0; n < 1000; ++n) {
                planes[static_cast<std::size_t>(n) * 83 % planes.size()] ^= static_cast<uint8_t>(1 + n % 255);
                file.append(encodePictureBytes({p.subspan(0, PicturePlaneBytes),
                                                p.subspan(PicturePlaneBytes, PicturePlaneBytes),
                                                p.subspan(2 * PicturePlaneBytes, PicturePlaneBytes)}),
                            error);
            }
        }
        return readBytes(dir / "h.history");
    }();
    return bytes;
}

// Every state of a display file's history, and its position.
std::pair<std::vector<std::vector<uint8_t>>, std::size_t> historyOf(const ScratchDir& dir) {
    HistoryFile file;
    std::string error;
    EXPECT_TRUE(file.open(HistoryFile::pathFor(dir / "display.mem"), error)) << error;
    std::vector<std::vector<uint8_t>> states;
    for (std::size_t i = 0; i < file.count(); ++i) {
        std::string problem;
        states.push_back(file.read(i, problem).value_or(std::vector<uint8_t>{}));
    }
    return {states, file.position()};
}

const std::vector<std::string> Fonts = {"--data", DataFolder.string()};
const std::vector<std::string> Undo = {"--undo"};
const std::vector<std::string> Printer = {"--printer", "printout.prn"};

TEST(KillScenario, EveryStateKilledAndStartedAgainLeavesTheCleanEndsPicture) {
    const KilledState states[] = {
        {"main loop, strip at the bottom", "key Enter\n", true, 264},
        {"main loop, strip at the top", "key Enter\ntype I\n", true, 0},
        {"main loop, strip hidden, waiting", "key Enter Space\n", false, -1},
        {"main loop, strip hidden, cursor shown", "key Enter Space Right\n", true, -1},
        {"lines rubber band", "key Enter\ntype LS\nkey Insert Right*5 Down*3\n", true, 264},
        {"freehand pen down", "key Enter\ntype LF\nkey Insert Right*5 Down*3 Left*2\n", true, 264},
        {"freehand with the strip at the top", "key Enter\ntype I\ntype LF\nkey Insert Down*6 Right*3\n",
         true, 0},
        {"circle preview", "key Enter\ntype CC\nkey Right*2\n", true, 264},
        {"tilted ellipse preview", "key Enter\ntype CE\nkey AngleUp*5 Right*3 Up*2\n", true, 264},
        {"copy source outline", "key Enter\ntype BC\nkey Insert Right*3\n", true, 264},
        {"copy destination outline", "key Enter\ntype BC\nkey Enter Right*4\n", true, 264},
        {"move destination outline", "key Enter\ntype BM\nkey Enter Right*4 Down*2\n", true, 264},
        {"block fill outline", "key Enter\ntype BF\nkey Right*4\n", true, 264},
        {"temporary grid shown", "key Enter\ntype GT\nkey Enter Esc Esc\n", true, 264},
        {"temporary grid under a rubber band",
         "key Enter\ntype GT\nkey Enter Esc Esc\ntype LS\nkey Insert Right*3\n", true, 264},
        {"paint pattern block", "key Enter\ntype PP\nkey Left*2 Down\n", true, 264},
        {"zoom pixel edit", "key Enter\ntype Z\nkey Enter FineLeft Enter FineDown\n", true, 264},
        {"zoom pixel edit, strip hidden",
         "key Enter\ntype Z\nkey Enter FineLeft Enter Space FineDown Enter\n", true, -1},
        {"text box placed", "key Enter\ntype TF\nkey Right*7 Enter\ntype I\ntype Hello\nkey Enter Right\n",
         true, 264, Fonts},
        {"text preview asking",
         "key Enter\ntype TF\nkey Right*7 Enter\ntype I\ntype Hello\nkey Enter Enter\n", true, 264, Fonts},
        {"text preview, strip hidden",
         "key Enter\ntype TF\nkey Right*7 Enter\ntype I\ntype Hi\nkey Enter Space Enter\n", true, 264, Fonts},
        {"reverse printout after six bands", "key Enter\ntype DVRU\npolls 5\n", true, -1, Printer},
        {"after an undo exchange", "key Enter\ntype LS\nkey Insert Right*5 Enter Esc Esc F1 Down\n", true,
         264, Undo},
        {"after a step back through the history",
         "key Enter\ntype LS\nkey Insert Right*5 Enter Esc Esc\nhistory back\nkey Down\n", true, 264},
        {"after a step back undone by F1",
         "key Enter\ntype LS\nkey Insert Right*5 Enter Esc Esc\nhistory back 2\nkey F1 Down\n", true, 264,
         Undo},
        {"after steps back and a command",
         "key Enter\nhistory back 3\ntype LS\nkey Insert Right*5 Enter Esc Esc\n", true, 264},
    };
    const auto picture = test::patternedDisplay();
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        ScratchDir killed, clean;
        test::writeBytes(killed / "display.mem", picture);
        test::writeBytes(clean / "display.mem", picture);
        test::writeBytes(killed / "display.mem.history", thousandStates());
        test::writeBytes(clean / "display.mem.history", thousandStates());

        const ChildEnd kill = runIn(killed, "kill.script", std::string(s.script) + "kill\n", s.options);
        ASSERT_EQ(kill.signal, SIGKILL) << kill.err;
        const auto left = readBytes(killed / "display.mem");
        const auto record = readBytes(DisplayFile::marksPathFor(killed / "display.mem"));
        ASSERT_EQ(record.size(), MarksRecordBytes);
        EXPECT_EQ(record[MarksMarkedOffset], s.marked ? 1 : 0);
        EXPECT_EQ(record[MarksStripShownOffset], s.stripRow >= 0 ? 1 : 0);
        if (s.stripRow >= 0) {
            EXPECT_EQ(loadPlaneWord(&record[MarksStripRowOffset]), s.stripRow);
        }

        const ChildEnd restart = runIn(killed, "quit.script", "key Enter\ntype QY\n", s.options);
        ASSERT_EQ(restart.exitStatus, 0) << restart.err;
        EXPECT_EQ(restart.err, "");
        const ChildEnd end = runIn(clean, "run.script", s.script, s.options);
        ASSERT_EQ(end.exitStatus, 0) << end.err;

        const auto expected = readBytes(clean / "display.mem");
        ASSERT_EQ(expected.size(), DisplayMemoryBytes);
        // The marks (or the strip) were in the display file when it was killed.
        if (s.marked || s.stripRow >= 0) {
            EXPECT_NE(firstDifference(left, expected), std::string::npos);
        }
        EXPECT_EQ(firstDifference(readBytes(killed / "display.mem"), expected), std::string::npos);
        // And the same history of 1,000 states: nothing of it was lost or cut short by the kill.
        const auto history = historyOf(killed);
        EXPECT_GE(history.first.size(), 997u) << "a state kept after steps back drops the ones after them";
        EXPECT_TRUE(history == historyOf(clean));
        // Both ends leave the record clear.
        for (const auto* dir : {&killed, &clean}) {
            const auto after = readBytes(DisplayFile::marksPathFor(*dir / "display.mem"));
            ASSERT_EQ(after.size(), MarksRecordBytes);
            EXPECT_EQ(after[MarksMarkedOffset], 0);
            EXPECT_EQ(after[MarksStripShownOffset], 0);
        }
    }
}

uint8_t pixelOf(const std::vector<uint8_t>& dump, int x, int y) { return test::dumpPixel(dump, x, y); }

// A fill is one operation: killed half-way it stays half done, and nothing
// of the picture outside it is touched.
TEST(KillScenario, AFillKilledHalfWayKeepsThePictureBeforeIt) {
    const std::string drawing = "key Enter\ntype LS\nkey Insert Right*8 Down*5 Enter Esc Esc\n"
                                "type CC\nkey Left*20 Right*4 Enter Esc Esc\n";
    const std::string fill = "type PR\nkey Down*3 Enter\n";
    const std::vector<uint8_t> black(DisplayMemoryBytes, 0);
    ScratchDir before, after, killed;
    for (const auto* dir : {&before, &after, &killed}) test::writeBytes(*dir / "display.mem", black);
    ASSERT_EQ(runIn(before, "run.script", drawing, {}).exitStatus, 0);
    ASSERT_EQ(runIn(after, "run.script", drawing + fill, {}).exitStatus, 0);
    ASSERT_EQ(runIn(killed, "kill.script", drawing + fill + "polls 40\nkill\n", {}).signal, SIGKILL);
    ASSERT_EQ(runIn(killed, "quit.script", "key Enter\ntype QY\n", {}).exitStatus, 0);

    const auto b = readBytes(before / "display.mem"), a = readBytes(after / "display.mem"),
               k = readBytes(killed / "display.mem");
    ASSERT_EQ(k.size(), DisplayMemoryBytes);
    int filled = 0, unfilled = 0;
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            const uint8_t was = pixelOf(b, x, y), done = pixelOf(a, x, y), got = pixelOf(k, x, y);
            if (was == done) {
                ASSERT_EQ(got, was) << x << "," << y << ": outside the fill";
            } else {
                ASSERT_TRUE(got == was || got == done) << x << "," << y;
                (got == done ? filled : unfilled)++;
            }
        }
    // The kill came in the middle of the fill.
    EXPECT_GT(filled, 0);
    EXPECT_GT(unfilled, 0);
}

} // namespace
} // namespace miravelt
