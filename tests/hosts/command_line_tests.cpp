// The program's options as the command line gives them.

#include "hosts/common/command_line.h"
#include "hosts/common/launch.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// Leaving --data out is accepted and gives an empty dataFolder, which chooseDataFolder answers
// with its fallback. The option without a folder, or with an empty one, is refused, so an empty
// value doesn't pass for an absent option.
TEST(CommandLine, DataFolder) {
    const auto given = parseCommandLine({"--data", "/opt/fonts and help"});
    ASSERT_TRUE(given.options) << given.error;
    EXPECT_EQ(given.options->dataFolder, "/opt/fonts and help");
    EXPECT_TRUE(parseCommandLine({}).options->dataFolder.empty());
    // The first list names its type so that the bare list after it is read as the same vector of
    // strings.
    for (const auto& args : {std::vector<std::string>{"--data"}, {"--data", ""}})
        EXPECT_FALSE(parseCommandLine(args).options);
}

// A leading | makes the rest of the value a command and is not part of the target: "|lp -o raw" is
// kept as "lp -o raw". A | with nothing after it leaves no command and is refused.
TEST(CommandLine, PrinterAndPrintPreview) {
    EXPECT_EQ(parseCommandLine({}).options->printer.kind, PrinterSetting::Kind::NewFile);
    const auto command = parseCommandLine({"--printer", "|lp -o raw"});
    ASSERT_TRUE(command.options) << command.error;
    EXPECT_EQ(command.options->printer.kind, PrinterSetting::Kind::Command);
    EXPECT_EQ(command.options->printer.target, "lp -o raw");
    const auto preview = parseCommandLine({"--print-preview", "a.prn", "a.png"});
    ASSERT_TRUE(preview.options) << preview.error;
    EXPECT_EQ(preview.options->previewStream, "a.prn");
    EXPECT_EQ(preview.options->previewImage, "a.png");
    for (const auto& args : {std::vector<std::string>{"--printer"},
                             {"--printer", "|"},
                             {"--print-preview", "a.prn"},
                             {"--print-preview", "a.prn", ""},
                             {"--headless", "--script", "s", "--print-preview", "a.prn", "a.png"}})
        EXPECT_FALSE(parseCommandLine(args).options) << args.size();
}

// An empty choice gives the fallback, which this test doesn't create. A chosen folder has to
// exist, and the error names it when it doesn't.
TEST(CommandLine, AGivenDataFolderMustBeAFolder) {
    test::ScratchDir dir;
    std::filesystem::path chosen;
    std::string error;
    EXPECT_TRUE(chooseDataFolder({}, "/usr/share/miravelt", chosen, error));
    EXPECT_EQ(chosen, "/usr/share/miravelt");
    EXPECT_TRUE(chooseDataFolder(dir.path(), "/usr/share/miravelt", chosen, error));
    EXPECT_EQ(chosen, dir.path());
    EXPECT_FALSE(chooseDataFolder(dir / "missing", "/usr/share/miravelt", chosen, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(CommandLine, AMissingDataFolderEndsTheRunBeforeTheDisplayIsTouched) {
    test::ScratchDir dir;
    const auto run = test::runScript(dir, "key Enter\n", {"--data", "no-such-folder"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no-such-folder"), std::string::npos) << run.err;
    // A run that had reached the display would leave this file, so its absence shows that the
    // folder is checked first.
    EXPECT_FALSE(std::filesystem::exists(dir / "display.mem"));
}

} // namespace
} // namespace miravelt
