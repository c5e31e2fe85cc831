// What no input, signal or file system may do to a run: hostile scripts,
// scripts from pipes, kills, signals, the display file written over or
// short of room.

#include "platform/video/display_memory.h"
#include "support/child_process.h"
#include "support/scenario.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace miravelt {
namespace {

using test::ChildEnd;
using test::ChildProcess;
using test::programPath;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

// Compares just the first CanvasBytes of each of the three plane windows, since the rest of a
// window, the text rows and the palette may differ after a run. A buffer of any size but
// DisplayMemoryBytes counts as unequal before it is indexed, so a short file fails the test
// instead of being read past its end.
bool canvasEqual(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != DisplayMemoryBytes || b.size() != DisplayMemoryBytes) return false;
    for (std::size_t p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < CanvasBytes; ++i)
            if (a[p * PlaneWindowBytes + i] != b[p * PlaneWindowBytes + i]) return false;
    return true;
}

// Both file names are relative and resolve in the scratch folder that each caller hands to
// ChildProcess as its second argument.
std::vector<std::string> headless(const std::string& script, const std::string& display = "display.mem") {
    return {programPath(), "--headless", "--script", script, "--display", display};
}

TEST(RobustnessScenario, AScriptOfHugeRepeatsIsRefusedBeforeAnythingIsBuilt) {
    ScratchDir dir;
    std::string text;
    while (text.size() < 22'000) text += "key Esc*100000\n";
    // Each line is 15 bytes, so the loop stops at 1467 lines: a file of some 22 KB that asks for
    // over 146 million key events.
    test::writeBytes(dir / "huge.script", {text.begin(), text.end()});
    ChildProcess child(headless("huge.script"), dir.path());
    const ChildEnd end = child.finish();
    EXPECT_EQ(end.exitStatus, 2) << end.err;
    EXPECT_NE(end.err.find("huge.script:101: the script has more than 10000000 events"), std::string::npos)
        << end.err;
    // Expanded, the script would take gigabytes.
    EXPECT_LT(end.peakKilobytes, 64 * 1024);
    // The script is checked before the display file is created, so a refused script leaves none
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "display.mem"));
}

// A pipe has no size to ask for and cannot be rewound, so the script has to be taken as a stream,
// under either name for standard input.
TEST(RobustnessScenario, AScriptIsReadFromAPipe) {
    for (const char* name : {"-", "/dev/stdin"}) {
        ScratchDir dir;
        ChildProcess child(headless(name), dir.path());
        child.writeInput("key Enter\ntype LS\nkey Insert Right*5 Enter\ndump drawn.mem\n");
        const ChildEnd end = child.finish();
        EXPECT_EQ(end.exitStatus, 0) << name << ": " << end.err;
        const auto drawn = readBytes(dir / "drawn.mem");
        ASSERT_EQ(drawn.size(), DisplayMemoryBytes) << name;
        // Insert anchors the line at the starting cursor (360, 150) and five steps of 18 pixels
        // end it at (450, 150), so x 400 lies on the line only if the whole script was read.
        EXPECT_EQ(test::dumpPixel(drawn, 400, 150), 1) << name;
    }
}

TEST(RobustnessScenario, KillEndsTheRunAtOnceAndKeepsWhatWasDrawn) {
    ScratchDir dir;
    const std::string script =
        "key Enter\ntype LS\nkey Insert Right*5 Enter\nkill\nkey Esc*3\ndump never.mem\n";
    // The temporary stream is flushed and closed at the end of this statement, before the child
    // starts to read the script.
    std::ofstream(dir / "run.script") << script;
    const ChildEnd end = ChildProcess(headless("run.script"), dir.path()).finish();
    // SIGKILL cannot be caught, so no exit code of the program runs: what the display file holds
    // afterwards was already there when the kill came.
    EXPECT_EQ(end.signal, SIGKILL) << end.err;
    // The dump after the kill line must not happen, which shows that the run stopped right there.
    EXPECT_FALSE(std::filesystem::exists(dir / "never.mem"));
    EXPECT_EQ(test::dumpPixel(readBytes(dir / "display.mem"), 400, 150), 1);
}

TEST(RobustnessScenario, AnEmptyDisplayFileIsRefusedLikeAnyOtherSize) {
    ScratchDir dir;
    test::writeBytes(dir / "display.mem", {});
    const auto run = runScript(dir, "key Enter\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("has 0 bytes"), std::string::npos) << run.err;
    // The refused file keeps its zero bytes; it is not taken for a new display and filled out to
    // full size.
    EXPECT_EQ(std::filesystem::file_size(dir / "display.mem"), 0u);
}

TEST(RobustnessScenario, TheDisplayFileIsNeverADumpOrScreenshot) {
    // Five ways to reach one file: its plain name, two other spellings, a symbolic link and a hard
    // link. Comparing path texts would catch only the first.
    const char* names[] = {"display.mem", "./display.mem", "sub/../display.mem", "soft.mem", "hard.mem"};
    const auto picture = test::patternedDisplay();
    for (const char* name : names) {
        ScratchDir dir;
        test::writeBytes(dir / "display.mem", picture);
        // The folder must exist, or sub/../display.mem would not resolve at all.
        std::filesystem::create_directory(dir / "sub");
        std::filesystem::create_symlink("display.mem", dir / "soft.mem");
        std::filesystem::create_hard_link(dir / "display.mem", dir / "hard.mem");
        const std::string n = name;
        const auto run = runScript(dir, "key Enter\ndump " + n + "\nscreenshot " + n + "\ndump ok.mem\n");
        // A refused dump or screenshot does not stop the script: ok.mem is still written, and the
        // failure shows in the exit status, 1 here against 2 for a run refused at the start.
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.err.find("cannot write dump \"" + n + "\": it is the display file"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("cannot write screenshot \"" + n + "\""), std::string::npos) << run.err;
        EXPECT_TRUE(canvasEqual(readBytes(dir / "display.mem"), picture)) << name;
        // The link itself must survive too; replacing soft.mem by a plain file would leave the
        // picture intact and still be wrong.
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.mem")) << name;
        EXPECT_EQ(readBytes(dir / "ok.mem").size(), DisplayMemoryBytes) << name;
    }
}

TEST(RobustnessScenario, ADumpReplacesItsFileWholeFollowingLinksButWritesIntoDevices) {
    ScratchDir dir;
    // Ten bytes and mode 0640 make the old file easy to tell apart: after the dump the size must
    // be new and the permissions unchanged.
    test::writeBytes(dir / "old.mem", std::vector<uint8_t>(10, 0x77));
    chmod((dir / "old.mem").c_str(), 0640);
    // The link dangles at first, so the dump has to create target.mem through it.
    std::filesystem::create_symlink("target.mem", dir / "link.mem");
    const auto run = runScript(dir, "key Enter\ndump old.mem\ndump link.mem\ndump /dev/stdout\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.size(), DisplayMemoryBytes) << "an open file is written into";
    EXPECT_EQ(readBytes(dir / "old.mem").size(), DisplayMemoryBytes);
    EXPECT_EQ(std::filesystem::status(dir / "old.mem").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.mem"));
    EXPECT_EQ(readBytes(dir / "target.mem").size(), DisplayMemoryBytes);
    // No temporary file is left beside them.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    // The whole folder is compared, so a leftover under any name fails the test without its name
    // being known here.
    EXPECT_EQ(names,
              (std::set<std::string>{"display.mem", "display.mem.history", "display.mem.marks", "link.mem",
                                     "old.mem", "run.script", "stderr.txt", "stdout.txt", "target.mem"}));
}

// A file system too small for a display file (64 KB), or with room for it
// but not for its marks file beside it (120 KB), mounted where only the child
// sees it. Machines where a test may not mount skip this.
TEST(RobustnessScenario, NoRoomForANewDisplayFileOrItsMarksFileIsRefusedAtTheStart) {
    struct Disk {
        const char* size;
        const char* refusal;
        const char* left; // what stays on the disk
    };
    const Disk disks[] = {
        {"64k", "no room for display file small/display.mem", ""},
        {"120k", "no room for marks file ", "display.mem\n"},
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.size);
        ScratchDir dir;
        std::filesystem::create_directory(dir / "small");
        std::ofstream(dir / "run.script") << "key Enter\ntype LS\nkey Insert Right*5 Enter\n";
        // The marker "mounted" and left.txt are written outside small, because the mount is gone
        // once the child's namespace ends. The program's status is saved before ls runs, as ls
        // would overwrite $?.
        const std::string shell = std::string("mount -t tmpfs -o size=") + disk.size +
                                  " tmpfs small || exit 99; touch mounted; " + programPath() +
                                  " --headless --script run.script --display small/display.mem; status=$?;"
                                  " ls -A small > left.txt; exit $status";
        ChildEnd end;
        bool mounted = false;
        // Plain -m needs the right to mount; -Urm first makes a user namespace in which the child
        // is root, which works for ordinary users where the system allows it.
        for (const char* flags : {"-m", "-Urm"}) {
            end = ChildProcess({"unshare", flags, "sh", "-c", shell}, dir.path()).finish();
            mounted = std::filesystem::exists(dir / "mounted");
            if (mounted) break;
        }
        if (!mounted) GTEST_SKIP() << "no private mount possible here: " << end.err;
        EXPECT_EQ(end.exitStatus, 2) << end.err;
        EXPECT_NE(end.err.find(disk.refusal), std::string::npos) << end.err;
        const auto left = readBytes(dir / "left.txt");
        // The listing uses -A, so hidden leftovers would show as well. With 120k the display file
        // stays, but no part of a marks file does.
        EXPECT_EQ(std::string(left.begin(), left.end()), disk.left) << "no file cut short is left";
    }
}

// The window on SDL's dummy driver: a program that waits for input for ever.
TEST(RobustnessScenario, InterruptsChangeNothingAndTermOrHangupEndCleanly) {
    const auto picture = test::patternedDisplay();
    for (int ending : {SIGTERM, SIGHUP}) {
        ScratchDir dir;
        test::writeBytes(dir / "display.mem", picture);
        ChildProcess child({programPath(), "--display", "display.mem"}, dir.path(),
                           {"SDL_VIDEODRIVER=dummy"});
        // Before its handler is in place, SIGTERM would kill the program by default, and the test
        // would fail only because it signalled too early.
        ASSERT_TRUE(child.waitUntilItCatches(SIGTERM)) << ending;
        // Pending together, they arrive lowest number first: an interrupt
        // that were not ignored would end the run before the last signal.
        kill(child.pid(), SIGINT);
        kill(child.pid(), SIGQUIT);
        kill(child.pid(), ending);
        const ChildEnd end = child.finish();
        // Zero means that the program exited by itself; the handled signal must not show up as the
        // cause of death.
        EXPECT_EQ(end.signal, 0) << ending;
        EXPECT_EQ(end.exitStatus, 0) << ending << ": " << end.err;
        const auto after = readBytes(dir / "display.mem");
        EXPECT_TRUE(canvasEqual(after, picture)) << ending;
        // Row 24 holds the strip's text while the program runs, so blanks here show that the strip
        // was taken down on the way out.
        EXPECT_EQ(test::dumpTextRow(after, 24), std::string(80, ' ')) << ending;
    }
}

} // namespace
} // namespace miravelt
