// A window run that cannot start, with standard error no terminal (as from
// the desktop): on a real X server (Xvfb) its message waits in a box named
// MIRAVELT until the person answers it, and the run then ends with status 2;
// on an SDL driver that shows nothing there is no box.

#include "platform/host/display_file.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace miravelt {
namespace {

using test::ChildProcess;
using test::runProgram;
using test::ScratchDir;
using test::Xvfb;

// The top-level windows named MIRAVELT on the display, by xwininfo.
std::vector<std::string> windowsNamedMiravelt(const std::string& display, const ScratchDir& dir) {
    const auto listing = dir / "windows.txt";
    if (runProgram({"xwininfo", "-display", display, "-root", "-children"}, listing) != 0) return {};
    std::ifstream in(listing);
    std::vector<std::string> ids;
    std::string line;
    while (std::getline(in, line))
        if (line.find("\"MIRAVELT\"") != std::string::npos) {
            std::istringstream words(line);
            std::string id;
            words >> id;
            ids.push_back(id);
        }
    return ids;
}

// True while the child has not ended; it is left to be waited for.
bool stillRunning(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

TEST(MessageBox, AFailedDesktopStartWaitsInABoxUntilAnswered) {
    for (const char* tool : {"Xvfb", "xwininfo", "xdotool"})
        if (runProgram({"sh", "-c", std::string("command -v ") + tool}) != 0)
            GTEST_SKIP() << tool << " is not installed (Debian packages xvfb, x11-utils, xdotool)";
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    ScratchDir dir;
    test::writeBytes(dir / "bad.pic", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    // The test holds a display file, as another MIRAVELT would.
    DisplayFile held;
    std::string error;
    ASSERT_TRUE(held.open(dir / "held.mem", error)) << error;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"bad.pic"}, " is not a picture file"},
        {{"--display", "held.mem"}, "is in use by another MIRAVELT"},
        {{"--serial", "2=/dev/miravelt-no-such-line", "--display", "d.mem"},
         "cannot open /dev/miravelt-no-such-line"},
    };
    const std::vector<std::string> environment = {"DISPLAY=" + x.display(),
                                                  "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {test::programPath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess child(args, dir.path(), environment);
        std::vector<std::string> boxes;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (boxes.empty() && stillRunning(child.pid()) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            boxes = windowsNamedMiravelt(x.display(), dir);
        }
        ASSERT_EQ(boxes.size(), 1u) << "a box on the display";
        // It waits for its answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(stillRunning(child.pid()));
        // Answered as a person would, with Enter (a key event sent to the box).
        ASSERT_EQ(
            runProgram({"env", "DISPLAY=" + x.display(), "xdotool", "key", "--window", boxes[0], "Return"}),
            0);
        const test::ChildEnd end = child.finish();
        EXPECT_EQ(end.exitStatus, 2);
        EXPECT_NE(end.err.find(c.message), std::string::npos) << end.err;
        EXPECT_TRUE(windowsNamedMiravelt(x.display(), dir).empty()) << "the box is gone";
    }
    // Where SDL is told to show nothing, nothing waits: the message is on standard error alone.
    ChildProcess dummy({test::programPath(), "bad.pic"}, dir.path(),
                       {"DISPLAY=" + x.display(), "SDL_VIDEODRIVER=dummy"});
    const test::ChildEnd end = dummy.finish();
    EXPECT_EQ(end.exitStatus, 2);
    EXPECT_NE(end.err.find(" is not a picture file"), std::string::npos) << end.err;
}

} // namespace
} // namespace miravelt
