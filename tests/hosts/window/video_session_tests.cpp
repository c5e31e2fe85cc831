// A window run without a display: one clear message, exit status 2, and no
// display file made.

#include "support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

namespace miravelt {
namespace {

using test::ScratchDir;

// Starts the built program through a shell in a fresh scratch folder, once per environment without
// a usable display, then checks its exit status, its standard error and what it left on disk.
TEST(VideoSession, NoDisplayIsSaidPlainlyAndLeavesNoDisplayFile) {
    struct Case {
        const char* environment;
        const char* firstLine;
    };
    const Case cases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
         "miravelt: cannot open a window: no display is set (DISPLAY and WAYLAND_DISPLAY are empty).\n"},
        // An X display nobody serves, and no XDG_RUNTIME_DIR for Wayland's library to complain about.
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:9137",
         "miravelt: cannot open a window on the X display :9137 ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        ScratchDir dir;
        // The display path is relative and its state folder does not exist yet, so finding no
        // state folder later rules out the file as well.
        const std::string command = "cd '" + dir.path().string() + "' && " + c.environment +
                                    " '" MIRAVELT_BINARY
                                    "' --display state/display.mem >out.txt 2>err.txt </dev/null";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, and WEXITSTATUS is meaningful only after a normal
        // exit.
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 2);
        const auto err = test::readBytes(dir / "err.txt");
        const std::string message(err.begin(), err.end());
        EXPECT_EQ(message.rfind(c.firstLine, 0), 0u) << message;
        EXPECT_TRUE(
            message.ends_with(").\nWithout a display, run it headless: miravelt --headless --script FILE\n"))
            << message;
        // In the first case the expected opening and ending share ")." and its newline, so two
        // newlines leave no room for text between them.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 2) << "nothing else on standard error";
        EXPECT_FALSE(std::filesystem::exists(dir / "state")) << "no display file or folder made";
    }
}

} // namespace
} // namespace miravelt
