// The picture's history through the built program: a script's history lines
// step back and forward exactly over a table of commands, through 1,000
// states and across runs and kills; the options that bound it or turn it off;
// and files a run cannot use.

#include "files/picture_format.h"
#include "platform/host/history_file.h"
#include "platform/video/display_memory.h"
#include "support/child_process.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace miravelt {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

const fs::path DataFolder = MIRAVELT_SOURCE_DATA_DIR;

// The words of the planes a picture file keeps.
std::vector<uint8_t> pictureOf(const std::vector<uint8_t>& display) {
    std::vector<uint8_t> picture;
    for (std::size_t p = 0; p < 3; ++p)
        picture.insert(picture.end(), display.begin() + p * PlaneWindowBytes,
                       display.begin() + p * PlaneWindowBytes + 2 * PictureWords);
    return picture;
}

// The picture a script leaves, started on the patterned display.
std::vector<uint8_t> pictureAfter(const std::string& script, const std::vector<std::string>& args) {
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", test::patternedDisplay());
    const auto run = runScript(dir, script, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return pictureOf(readBytes(dir / "display.mem"));
}

TEST(HistoryScenario, StepsGoBackAndForthExactlyOverEveryKindOfCommand) {
    struct Command {
        const char* what;
        const char* script;
        bool changes;
    };
    const Command commands[] = {
        {"a line", "type LS\nkey Insert Right*10 Enter Esc Esc\n", true},
        {"a command left at once", "type LS\nkey Esc Esc\n", false},
        {"a circle", "type CC\nkey Right*3 Enter Esc Esc\n", true},
        {"the strip to the top", "type I\n", false},
        {"a fill", "type PR\nkey Down*3 Enter Esc Esc\n", true},
        {"a temporary grid", "type GT\nkey Enter Esc Esc\n", false},
        {"a line under the grid", "type LS\nkey Insert Left*4 Enter Esc Esc\n", true},
        {"a block copied", "type BC\nkey Enter Right Enter Esc Esc Esc\n", true},
        {"text confirmed",
         "type 7TF\nkey Right*7 Enter\ntype I\ntype Hi\nkey Enter Enter\ntype C\nkey Esc Esc\n", true},
        {"a pixel zoomed", "type Z\nkey Enter FineLeft Enter Esc Esc\n", true},
        {"the strip hidden", "key Space\n", false},
        {"the green plane erased", "type ESG\nkey Esc Esc\n", true},
        {"F1 in the main loop", "key F1\n", true},
    };
    const std::vector<std::string> args = {"--undo", "--data", DataFolder.string()};
    std::string script = "key Enter\n";
    std::vector<std::vector<uint8_t>> states = {pictureAfter(script, args)};
    for (const Command& c : commands) {
        script += c.script;
        const auto picture = pictureAfter(script, args);
        EXPECT_EQ(picture != states.back(), c.changes) << c.what;
        if (picture != states.back()) states.push_back(picture);
    }
    const std::size_t last = states.size() - 1;
    ASSERT_EQ(last, 9u);
    for (std::size_t back = 1; back <= last + 1; ++back) {
        SCOPED_TRACE(testing::Message() << back << " back");
        EXPECT_TRUE(pictureAfter(script + "history back " + std::to_string(back) + "\n", args) ==
                    states[last - std::min(back, last)]);
    }
    for (std::size_t forward = 1; forward <= last + 1; ++forward) {
        SCOPED_TRACE(testing::Message() << forward << " forward");
        EXPECT_TRUE(pictureAfter(script + "history back " + std::to_string(last) + "\nhistory forward " +
                                     std::to_string(forward) + "\n",
                                 args) == states[std::min(forward, last)]);
    }
    // A step is asked only between commands: in a command's wait it is skipped.
    EXPECT_TRUE(pictureAfter(script + "type L\nhistory back\nkey Esc\n", args) == states[last]);
    // F1 takes the last step back.
    EXPECT_TRUE(pictureAfter(script + "history back 2\nkey F1\n", args) ==
                pictureAfter(script + "history back 1\n", args));
}

// Picture n of a long history: a line at a row of its own in a colour of its own.
std::vector<uint8_t> numberedDisplay(int n) {
    std::vector<uint8_t> display(DisplayMemoryBytes, 0);
    const int row = n % 300;
    for (int p = 0; p < 3; ++p)
        if ((1 + n / 300) & (1 << p))
            std::fill_n(display.begin() + p * PlaneWindowBytes + row * RowBytes, 90, uint8_t{0xA5});
    display[2 * PlaneWindowBytes + 299 * RowBytes] = static_cast<uint8_t>(n);
    return display;
}

std::vector<uint8_t> pictureFileOf(const std::vector<uint8_t>& display) {
    const std::span<const uint8_t> bytes(display);
    return encodePictureBytes({bytes.subspan(0, PicturePlaneBytes),
                               bytes.subspan(PlaneWindowBytes, PicturePlaneBytes),
                               bytes.subspan(2 * PlaneWindowBytes, PicturePlaneBytes)});
}

// A display file at picture 999 of a history of 1,000 pictures.
void writeThousand(const ScratchDir& dir) {
    HistoryFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir / "display.mem.history", error)) << error;
    for (int n = 0; n < 1000; ++n) ASSERT_TRUE(file.append(pictureFileOf(numberedDisplay(n)), error));
    test::writeBytes(dir / "display.mem", numberedDisplay(999));
}

std::vector<uint8_t> pictureIn(const ScratchDir& dir) { return pictureOf(readBytes(dir / "display.mem")); }

TEST(HistoryScenario, AThousandStepsBackAndForthAcrossRunsAndKills) {
    ScratchDir dir;
    writeThousand(dir);
    struct Run {
        const char* script;
        int picture; // the one the run leaves (a killed one, the next start puts back)
        bool killed = false;
    };
    const Run runs[] = {
        {"key Enter\n", 999},
        {"key Enter\nhistory back\n", 998},
        {"key Enter\nhistory back 500\n", 498},
        {"key Enter\nhistory forward 1\n", 499}, // a run later, where the last one left it
        {"key Enter\nhistory back 300\nkill\n", 199, true},
        {"key Enter\nhistory back 199\n", 0},
        {"key Enter\nhistory back 5\n", 0}, // nothing before the oldest
        {"key Enter\nhistory forward 999\n", 999},
        {"key Enter\nhistory forward\nhistory back 999\nhistory forward 250\n", 250},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::PrintToString(std::string(r.script)));
        const auto run = runScript(dir, r.script);
        if (r.killed) {
            EXPECT_EQ(run.status, 128 + SIGKILL) << "as the shell tells a kill";
            ASSERT_EQ(runScript(dir, "key Enter\n").status, 0);
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        }
        EXPECT_TRUE(pictureIn(dir) == pictureOf(numberedDisplay(r.picture)));
    }
    HistoryFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir / "display.mem.history", error)) << error;
    EXPECT_EQ(file.count(), 1000u) << "steps add no states";
    EXPECT_EQ(file.position(), 250u);
}

TEST(HistoryScenario, TheOptionsBoundTheHistoryOrTurnItOff) {
    const std::string lines = "key Enter\n"
                              "type LS\nkey Insert Right*4 Enter Esc Esc\n"
                              "type LS\nkey Insert Down*4 Enter Esc Esc\n"
                              "type LS\nkey Insert Left*4 Enter Esc Esc\n";
    const auto drawn = pictureAfter(lines, {});
    const auto twoLines = pictureAfter("key Enter\n"
                                       "type LS\nkey Insert Right*4 Enter Esc Esc\n"
                                       "type LS\nkey Insert Down*4 Enter Esc Esc\n",
                                       {});
    EXPECT_TRUE(pictureAfter(lines + "history back 9\n", {"--history-states", "2"}) == twoLines);
    EXPECT_TRUE(pictureAfter(lines + "history back 9\n", {"--no-history"}) == drawn);
    ScratchDir dir;
    ASSERT_EQ(runScript(dir, lines, {"--no-history"}).status, 0);
    EXPECT_FALSE(fs::exists(dir / "display.mem.history"));
}

TEST(HistoryScenario, AHistoryFileARunCannotUseIsToldAndTheRunGoesOn) {
    const std::string twoLines = "key Enter\n"
                                 "type LS\nkey Insert Right*4 Enter Esc Esc\n"
                                 "type LS\nkey Insert Down*4 Enter Esc Esc\n";
    {
        // Not a history: left alone, and the run keeps none.
        ScratchDir dir;
        test::writeBytes(dir / "display.mem.history", {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'});
        const auto run = runScript(dir, twoLines + "history back\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.err.find("is not a MIRAVELT history"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("this run keeps no history"), std::string::npos) << run.err;
        EXPECT_EQ(readBytes(dir / "display.mem.history"),
                  (std::vector<uint8_t>{'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}));
    }
    {
        // Cut short in its last record, as a kill in the middle of a write leaves it.
        ScratchDir dir;
        ASSERT_EQ(runScript(dir, twoLines).status, 0);
        const auto drawn = pictureOf(readBytes(dir / "display.mem"));
        auto bytes = readBytes(dir / "display.mem.history");
        bytes.resize(bytes.size() - 5);
        test::writeBytes(dir / "display.mem.history", bytes);
        const auto run = runScript(dir, "key Enter\nhistory back\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.err.find("were cut short or damaged"), std::string::npos) << run.err;
        // The state cut was the picture's: kept again at the start, so the step goes to the one before.
        EXPECT_NE(pictureOf(readBytes(dir / "display.mem")), drawn);
        const auto again = runScript(dir, "key Enter\nhistory forward\n");
        EXPECT_EQ(again.err, "");
        EXPECT_TRUE(pictureOf(readBytes(dir / "display.mem")) == drawn);
    }
}

// A run killed from outside at many moments of a script of many commands:
// started again, every state of its history is whole and the states before
// the last are the clean run's first ones.
TEST(HistoryScenario, KilledFromOutsideAtManyMomentsTheHistoryIsWhole) {
    // The same stroke over and over, in a colour other than the last one's.
    std::string script = "key Enter\n";
    for (int i = 0; i < 900; ++i)
        script += "type " + std::to_string(1 + i % 7) + "LS\nkey Insert Right*3 Enter Esc Esc Left*3\n";
    auto statesIn = [](const ScratchDir& dir) {
        HistoryFile file;
        std::string error;
        EXPECT_TRUE(file.open(dir / "display.mem.history", error)) << error;
        std::vector<std::vector<uint8_t>> states;
        for (std::size_t i = 0; i < file.count(); ++i) {
            std::string problem;
            const auto state = file.read(i, problem);
            EXPECT_TRUE(state) << problem;
            if (state) states.push_back(*state);
        }
        return states;
    };
    ScratchDir clean;
    ASSERT_EQ(runScript(clean, script).status, 0);
    const auto all = statesIn(clean);
    ASSERT_EQ(all.size(), 901u);
    int midway = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        ScratchDir dir;
        std::ofstream(dir / "run.script") << script;
        test::ChildProcess child(
            {test::programPath(), "--headless", "--script", "run.script", "--display", "display.mem"},
            dir.path());
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + attempt * 2));
        kill(child.pid(), SIGKILL);
        if (child.finish().signal == SIGKILL) ++midway;
        ASSERT_EQ(runScript(dir, "key Enter\n").status, 0);
        const auto states = statesIn(dir);
        ASSERT_FALSE(states.empty());
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(checkPictureBytes(states[i]), PictureCheck::Complete) << i;
            if (i + 1 < states.size()) {
                EXPECT_EQ(states[i], all[i]) << i;
            }
        }
    }
    EXPECT_GT(midway, 0);
}

} // namespace
} // namespace miravelt
