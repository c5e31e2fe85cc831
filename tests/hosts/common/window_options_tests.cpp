/*
 * Checks that command line words become the window's starting settings, that bad ones give an
 * error and no options, and that the title puts the file's name before the program's.
 */
#include "hosts/common/command_line.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

TEST(WindowOptions, TheCommandLineSetsHowTheWindowStarts) {
    const auto defaults = parseCommandLine({});
    ASSERT_TRUE(defaults.options);
    // 0 stands for no scale given; it cannot be asked for, since --scale 0 is refused below.
    EXPECT_EQ(defaults.options->window.scale, 0);
    EXPECT_FALSE(defaults.options->window.fullScreen);
    EXPECT_EQ(defaults.options->window.filter, ScreenFilter::Nearest);
    EXPECT_EQ(defaults.options->window.presenter, PresenterKind::Surface);
    EXPECT_EQ(defaults.options->window.title, "MIRAVELT");

    const auto set =
        parseCommandLine({"--scale", "3", "--fullscreen", "--filter", "sharp", "--renderer", "gl"});
    ASSERT_TRUE(set.options) << set.error;
    EXPECT_EQ(set.options->window.scale, 3);
    EXPECT_TRUE(set.options->window.fullScreen);
    EXPECT_EQ(set.options->window.filter, ScreenFilter::Sharp);
    EXPECT_EQ(set.options->window.presenter, PresenterKind::Gl);

    // Missing values, scales out of range, a number with a letter after it and unknown names each
    // refuse the whole command line.
    const std::vector<std::vector<std::string>> refused = {
        {"--scale"},  {"--scale", "0"},         {"--scale", "11"}, {"--scale", "2x"}, {"--filter", "linear"},
        {"--filter"}, {"--renderer", "vulkan"},
    };
    for (const auto& args : refused) {
        const auto result = parseCommandLine(args);
        EXPECT_FALSE(result.options) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_EQ(windowTitle(""), "MIRAVELT");
    EXPECT_EQ(windowTitle("HOUSE.PIC"), "HOUSE.PIC - MIRAVELT");
}

} // namespace
} // namespace miravelt
