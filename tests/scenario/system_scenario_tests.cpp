// The System command's menus through the built program: coordinates on the
// status row, the ALT steps, the mouse's port and undo on and off.

#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace miravelt {
namespace {

using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

// Drives the built program with key and mouse scripts and checks what the System command leaves on
// the screen. runWithDump sets up a scratch directory, runs one script in it and returns the
// status, the error text, a dump taken while the program still runs and the display file left
// after it; coordinateField and attributeAt read that dump. The tests are mainly tables of cases,
// and each case gets a run and a directory of its own, so no setting carries over to the next.
// Menu and prompt checks use the dump, the undo cases the final display file.
struct Ran {
    int status;
    std::string err;
    std::vector<uint8_t> dump;    // taken at the script's end, in the main loop or a dialogue
    std::vector<uint8_t> display; // the display file when the run has ended
};

// A line for serial port 2 given by the test: a FIFO of its own.
const std::string Port2Line = "--serial 2=FIFO";

// Puts an Enter before the script and a dump after it, so a case lists only the keys between and
// the dump shows what its last key left. A display that is given becomes display.mem before the
// run; an empty one writes no file. An argument equal to Port2Line is only a marker: it is
// replaced by --serial and the path of a FIFO, which is known only once the scratch directory
// exists.
Ran runWithDump(const std::string& script, const std::vector<std::string>& args = {},
                const std::vector<uint8_t>& display = {}) {
    ScratchDir dir;
    if (!display.empty()) test::writeBytes(dir / "display.mem", display);
    std::vector<std::string> all;
    for (const auto& a : args) {
        if (a != Port2Line) {
            all.push_back(a);
            continue;
        }
        const auto fifo = dir / "line";
        mkfifo(fifo.c_str(), 0600);
        all.insert(all.end(), {"--serial", "2=" + fifo.string()});
    }
    const auto run = runScript(dir, "key Enter\n" + script + "dump end.mem\n", all);
    // Ran is filled by position, so this order must match its fields. The files are read while dir
    // is still in scope.
    return {run.status, run.err, readBytes(dir / "end.mem"), readBytes(dir / "display.mem")};
}

// Fifteen characters, columns 63 to 77 of the row; expected strings must keep their padding, as in
// "x:- 50  y:  50 ".
std::string coordinateField(const Ran& r) { return dumpTextRow(r.dump, 24).substr(63, 15); }

// One attribute byte per text cell, 80 to a row: column 33 of row 24 is byte 24 * 80 + 33 = 1953
// of the attribute area.
uint8_t attributeAt(const Ran& r, int column) { return r.dump[TextAttrsOffset + 24 * 80 + column]; }

// From the start position (360, 150) to (100, 200) as the new origin.
const std::string ToOrigin100x200 = "key Right*5 FineRight*10 Down*20 Enter Esc\n";

TEST(SystemScenario, TheStatusRowShowsCoordinatesAsChosen) {
    struct Case {
        const char* what;
        std::string script;
        const char* field;
    };
    // Right moves 18 columns and Down 10 rows, the Fine keys one. The origin step starts on the
    // origin in force, at first (0, 0), so ToOrigin100x200 reaches 5 * 18 + 10 = 100 and 20 * 10 =
    // 200. In the second case the cursor then goes to (150, 150), and with y counted upwards that
    // reads 50 and 200 - 150 = 50. The case with Esc at the origin ends on y: 20 and not on y:-
    // 20, so Right/up was not taken over.
    const Case cases[] = {
        {"Down/right from the top-left at the start", "", "x: 360  y: 150 "},
        {"Right/up from (100, 200), cursor at (150, 150)",
         "type SCCR\n" + ToOrigin100x200 + "key Right*2 FineRight*14 Up*5\n", "x:  50  y:  50 "},
        {"Right/up from (100, 200), cursor at (50, 250)",
         "type SCCR\n" + ToOrigin100x200 + "key Left*2 FineLeft*14 Down*5\n", "x:- 50  y:- 50 "},
        {"Up/left from (100, 200), cursor at (150, 150)",
         "type SCCU\n" + ToOrigin100x200 + "key Right*2 FineRight*14 Up*5\n", "x:- 50  y:  50 "},
        {"Left/down from (100, 200), cursor at (150, 150)",
         "type SCCL\n" + ToOrigin100x200 + "key Right*2 FineRight*14 Up*5\n", "x:- 50  y:- 50 "},
        {"Offset at (17, 1)", "type SCO\nkey Esc Left*20 Up*15 FineRight*17 FineDown\n", "o:005E  b:4000 "},
        {"Offset at (0, 0)", "type SCO\nkey Esc Left*20 Up*15\n", "o:0000  b:8000 "},
        {"Esc at the Positive menu keeps Offset", "type SCO\ntype CC\nkey Esc Esc Esc Left*20 Up*15\n",
         "o:0000  b:8000 "},
        {"Esc at the origin changes nothing; the cursor stays where it was left",
         "type SCCR\nkey Right*5 Down*2 Esc Esc Esc Esc\n", "x:  90  y:  20 "},
        {"Cartesian again after Offset, with the origin kept",
         "type SCCR\n" + ToOrigin100x200 + "type SCO\nkey Esc\ntype SCCR\nkey Enter Esc\n",
         "x:   0  y:   0 "},
    };
    for (const Case& c : cases) {
        const Ran r = runWithDump(c.script);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        // The script must have ended in the main loop; otherwise the coordinates would be those of
        // an unfinished dialogue.
        EXPECT_EQ(dumpTextRow(r.dump, 24).substr(0, 17), "No active command") << c.what;
        EXPECT_EQ(coordinateField(r), c.field) << c.what;
    }
}

// Column 33 is the first letter of Up/left and column 11 that of Down/right. The choice of Up/left
// was never completed, yet the menu comes back on it and not on its first item.
TEST(SystemScenario, EscAtTheOriginGoesBackToThePositiveMenuOnTheItemChosen) {
    const Ran r = runWithDump("type SCCU\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dumpTextRow(r.dump, 24).substr(0, 51), "Positive:  Down/right  Right/up  Up/left  Left/down");
    EXPECT_EQ(attributeAt(r, 33), 0x1D); // Up/left highlighted
    EXPECT_EQ(attributeAt(r, 11), 0x0D);
}

TEST(SystemScenario, TheAltStepsAreSetWithTheirPrompts) {
    // The X step starts at 72, so three presses of Down show 69. Column 13 holds the first digit,
    // which has another attribute than the label.
    const Ran prompt = runWithDump("type SKX\nkey Down*3\n");
    EXPECT_EQ(dumpTextRow(prompt.dump, 24).substr(0, 16), "ALT X-delta: 69 ");
    EXPECT_EQ(attributeAt(prompt, 0), 0x0C);
    EXPECT_EQ(attributeAt(prompt, 13), 0x0F);

    struct Case {
        const char* what;
        const char* script;
        const char* field;
    };
    // The steps start at 72 and 40, hence 360 + 72 = 432 and 150 + 40 = 190. For Y-delta, 40 and
    // 70 more stop at 99, and 94 down leave 5; without that stop the step would be 16 and the row
    // 166. Had Esc taken over the lowered step of 42, x would read 402.
    const Case cases[] = {
        {"the steps at the start", "key AltRight AltDown\n", "x: 432  y: 190 "},
        {"X-delta 0 leaves the cursor where it is", "type SKX\nkey Down*80 Enter Esc Esc AltRight AltLeft\n",
         "x: 360  y: 150 "},
        {"Y-delta 5, and 99 at the most", "type SKY\nkey Up*70 Down*94 Enter Esc Esc AltDown\n",
         "x: 360  y: 155 "},
        {"Esc at the prompt keeps the step", "type SKX\nkey Down*30 Esc Esc Esc AltRight\n",
         "x: 432  y: 150 "},
    };
    for (const Case& c : cases) {
        const Ran r = runWithDump(c.script);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(coordinateField(r), c.field) << c.what;
    }
}

TEST(SystemScenario, TheMouseGoesWhereAPortIsInstalled) {
    // Ten counts to the right on port 1, the window's pointer or the script's mouse.
    const std::string move = "mouse 87 0a 00 00 00\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string script;
        const char* field;
    };
    // The packet arrives on port 1, so x: 370 means that a mouse is read there and x: 360 that
    // none is. Port 3 is refused with a message, which Space ends. Off returns to the Mouse menu,
    // hence its second Esc. The FIFO makes port 2 an installed one, so the mouse moves there and
    // the packet on port 1 has no effect.
    const Case cases[] = {
        {"no mouse at the start", {}, move, "x: 360  y: 150 "},
        {"1-port installs it", {}, "type SM1\nkey Esc\n" + move, "x: 370  y: 150 "},
        {"a port not installed keeps the mouse there was",
         {"--mouse", "1"},
         "type SM3\nkey Space Esc Esc\n" + move,
         "x: 370  y: 150 "},
        {"2-port on a line takes the mouse away from port 1",
         {"--mouse", "1", Port2Line},
         "type SM2\nkey Esc\n" + move,
         "x: 360  y: 150 "},
        {"Off removes it", {"--mouse", "1"}, "type SMO\nkey Esc Esc\n" + move, "x: 360  y: 150 "},
        {"Off with no mouse changes nothing", {}, "type SMO\nkey Esc Esc\n" + move, "x: 360  y: 150 "},
    };
    for (const Case& c : cases) {
        const Ran r = runWithDump(c.script, c.args);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(coordinateField(r), c.field) << c.what;
    }

    const Ran missing = runWithDump("type SM4\n", {"--mouse", "1"});
    EXPECT_EQ(dumpTextRow(missing.dump, 24),
              "Port not installed.  Press any key..." + std::string(80 - 37, ' '));
    EXPECT_EQ(attributeAt(missing, 0), 0x0E);
    // The Mouse menu starts on the port in use, and comes back on Off after Off.
    const Ran onPort = runWithDump("type SM\n", {"--mouse", "1"});
    // Column 13 is the 1-port item; column 8, checked after Off, is the Off item.
    EXPECT_EQ(attributeAt(onPort, 13), 0x1D);
    const Ran afterOff = runWithDump("type SMO\n", {"--mouse", "1"});
    EXPECT_EQ(dumpTextRow(afterOff.dump, 24).substr(0, 6), "Mouse:");
    EXPECT_EQ(attributeAt(afterOff, 8), 0x1D);
}

TEST(SystemScenario, UndoIsTurnedOnAndOffInItsMenu) {
    // One line drawn with the Lines command, then F1 in the main loop.
    const std::string line = "type LS\nkey Insert Right*2 Enter Esc Esc\n";
    const auto picture = test::patternedDisplay();
    // Joins the first CanvasBytes of the three plane windows, which start PlaneWindowBytes apart,
    // and leaves out the bytes behind them.
    auto canvas = [](const std::vector<uint8_t>& display) {
        std::vector<uint8_t> c;
        for (int p = 0; p < 3; ++p)
            c.insert(c.end(), display.begin() + p * PlaneWindowBytes,
                     display.begin() + p * PlaneWindowBytes + CanvasBytes);
        return c;
    };
    const auto drawn = canvas(runWithDump(line, {}, picture).display);
    const auto untouched = canvas(picture);
    // If the line changed nothing, both pictures would be equal and the table could not tell an
    // undone line from a kept one.
    ASSERT_NE(drawn, untouched);
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        bool undone;
    };
    // In the second case the line is already part of the snapshot that Activate takes, so F1 has
    // nothing to take back. With --memory 100 Activate ends in a message, Space closes it, and
    // undo stays off.
    const Case cases[] = {
        {"Activate, then F1 takes back the line", "type SUA\nkey Esc\n" + line + "key F1\n", {}, true},
        {"Activate takes a snapshot at once: F1 right away changes nothing",
         line + "type SUA\nkey Esc F1\n",
         {},
         false},
        {"Deactivate", "type SUA\nkey Esc\ntype SUD\nkey Esc\n" + line + "key F1\n", {}, false},
        {"without the memory", "type SUA\nkey Space Esc\n" + line + "key F1\n", {"--memory", "100"}, false},
    };
    for (const Case& c : cases) {
        const Ran r = runWithDump(c.script, c.args, picture);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        // The final display file is compared because a dump from the main loop would also hold the
        // cursor.
        EXPECT_TRUE(canvas(r.display) == (c.undone ? untouched : drawn)) << c.what;
    }

    const Ran noMemory = runWithDump("type SUA\n", {"--memory", "100"});
    EXPECT_EQ(dumpTextRow(noMemory.dump, 24),
              "Not enough memory.  Press any key..." + std::string(80 - 36, ' '));
    // The Undo menu starts on Activate while undo is on.
    EXPECT_EQ(attributeAt(runWithDump("type SU\n", {"--undo"}), 19), 0x1D);
    // Undo is off without --undo, and the menu then starts on Deactivate, at column 7.
    EXPECT_EQ(attributeAt(runWithDump("type SU\n"), 7), 0x1D);
}

} // namespace
} // namespace miravelt
