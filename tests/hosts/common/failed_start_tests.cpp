// Where a failed start is told: a message box only where nobody reads
// standard error and a display can show one, its text folded to fit.

#include "hosts/common/failed_start.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(FailedStart, AMessageBoxOnlyWithoutATerminalAndWithADisplay) {
    struct Case {
        StartSurroundings surroundings;
        bool box;
    };
    const Case cases[] = {
        {{false, ":0", "", ""}, true},        // from the desktop, on X
        {{false, "", "wayland-0", ""}, true}, // from the desktop, on Wayland
        {{false, ":0", "", "x11"}, true},     // the user's own choice of a driver that shows windows
        {{false, ":0", "", "wayland"}, true}, //
        {{true, ":0", "", ""}, false},        // from a terminal: standard error says it
        {{false, "", "", ""}, false},         // no display to show it on
        {{false, ":0", "", "dummy"}, false},  // a driver that shows nothing
        {{false, ":0", "wayland-0", "offscreen"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wantsMessageBox(c.surroundings), c.box)
            << c.surroundings.errorIsTerminal << " '" << c.surroundings.x11Display << "' '"
            << c.surroundings.waylandDisplay << "' '" << c.surroundings.videoDriver << "'";
}

TEST(FailedStart, OnlyARunWithAWindowShowsIt) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(argumentsMeanWindow({}));
    EXPECT_TRUE(argumentsMeanWindow(Args{"--undo", "--bogus", "/home/me/picture.pic"}));
    for (const char* option :
         {"--headless", "--to-png", "--from-png", "--print-preview", "--help", "-h", "--version", "-v"})
        EXPECT_FALSE(argumentsMeanWindow(Args{"--undo", option, "x"})) << option;
}

TEST(FailedStart, TheBoxSaysWhatFailedInLinesThatFit) {
    EXPECT_EQ(failedStartBoxText(
                  "display file /home/me/.local/state/miravelt/display.mem is in use by another MIRAVELT"),
              "MIRAVELT could not start:\n\n"
              "display file /home/me/.local/state/miravelt/display.mem is in\n"
              "use by another MIRAVELT");
    // Lines of their own stay apart, a trailing line end goes; a word longer than a line stays whole.
    const std::string path(80, 'p');
    EXPECT_EQ(
        failedStartBoxText("cannot open a window (no).\nRun it headless: miravelt --headless\n"),
        "MIRAVELT could not start:\n\ncannot open a window (no).\nRun it headless: miravelt --headless");
    EXPECT_EQ(failedStartBoxText("cannot find the picture " + path + " here"),
              "MIRAVELT could not start:\n\ncannot find the picture\n" + path + "\nhere");
}

} // namespace
} // namespace miravelt
