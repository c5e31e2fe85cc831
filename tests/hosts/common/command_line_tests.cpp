// The program's options as the command line gives them.

#include "hosts/common/command_line.h"
#include "hosts/common/launch.h"
#include "hosts/headless/script_file.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// The folder's name keeps its spaces, because each argument arrives as one string and is not split
// again. Without the option the field stays empty and parsing still succeeds.
TEST(CommandLine, DataFolder) {
    const auto given = parseCommandLine({"--data", "/opt/fonts and help"});
    ASSERT_TRUE(given.options) << given.error;
    EXPECT_EQ(given.options->dataFolder, "/opt/fonts and help");
    EXPECT_TRUE(parseCommandLine({}).options->dataFolder.empty());
    for (const auto& args : {std::vector<std::string>{"--data"}, {"--data", ""}})
        EXPECT_FALSE(parseCommandLine(args).options);
}

// With no --printer the output goes to a new file. The preview takes two names, the printer stream
// first and the image second. It is refused when either is missing or empty, and also beside a
// headless script run.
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
    // A lone | is among the refused values because the mark is taken off before the command is
    // stored, which would leave an empty target.
    for (const auto& args : {std::vector<std::string>{"--printer"},
                             {"--printer", "|"},
                             {"--print-preview", "a.prn"},
                             {"--print-preview", "a.prn", ""},
                             {"--headless", "--script", "s", "--print-preview", "a.prn", "a.png"}})
        EXPECT_FALSE(parseCommandLine(args).options) << args.size();
}

// The same chosen and error variables serve all three calls, so each result is checked before the
// next call can change it.
TEST(CommandLine, AGivenDataFolderMustBeAFolder) {
    test::ScratchDir dir;
    std::filesystem::path chosen;
    std::string error;
    // The fallback is expected to be accepted although nothing here makes sure that it exists; the
    // folder test applies to a folder the user names.
    EXPECT_TRUE(chooseDataFolder({}, "/usr/share/miravelt", chosen, error));
    EXPECT_EQ(chosen, "/usr/share/miravelt");
    EXPECT_TRUE(chooseDataFolder(dir.path(), "/usr/share/miravelt", chosen, error));
    EXPECT_EQ(chosen, dir.path());
    EXPECT_FALSE(chooseDataFolder(dir / "missing", "/usr/share/miravelt", chosen, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

// Parsing accepts any non-empty folder name, so a wrong one comes to light only when the run
// starts. It then ends with status 2 and names the folder in its error output.
TEST(CommandLine, AMissingDataFolderEndsTheRunBeforeTheDisplayIsTouched) {
    test::ScratchDir dir;
    const auto run = test::runScript(dir, "key Enter\n", {"--data", "no-such-folder"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no-such-folder"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "display.mem"));
}

// Ports are numbered from 1 but stored from index 0, so --serial 2 fills element 1 and --serial 4
// fills element 3. The value is split at its first = sign, which leaves the second one in
// "/tmp/a=b" as part of the device name.
TEST(CommandLine, SerialLinesMouseAndUndo) {
    const auto parsed =
        parseCommandLine({"--serial", "2=/dev/ttyUSB0", "--serial", "4=/tmp/a=b", "--mouse", "2", "--undo"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const CommandLine& o = *parsed.options;
    EXPECT_EQ(o.serialDevices[1], "/dev/ttyUSB0");
    EXPECT_EQ(o.serialDevices[3], "/tmp/a=b");
    EXPECT_TRUE(o.serialDevices[0].empty());
    // Port 2 can take the mouse here because --serial 2 gives it a line; port 3 without one is
    // refused in the test of bad options.
    EXPECT_EQ(o.mousePort, 2);
    EXPECT_TRUE(o.undo);

    const auto plain = parseCommandLine({});
    ASSERT_TRUE(plain.options);
    // Port 0 stands for no mouse given. It can't be asked for, since --mouse 0 is refused.
    EXPECT_EQ(plain.options->mousePort, 0);
    EXPECT_FALSE(plain.options->undo);
    // Port 1 is always there.
    EXPECT_TRUE(parseCommandLine({"--mouse", "1"}).options);
}

TEST(CommandLine, TheHistoryIsKeptWithinItsBoundsUnlessTurnedOff) {
    const auto plain = parseCommandLine({});
    ASSERT_TRUE(plain.options);
    EXPECT_TRUE(plain.options->keepHistory);
    EXPECT_EQ(plain.options->historyBounds.states, 1000u);
    // A megabyte is 2 to the 20th bytes here, so the default is 64 * 1,048,576 = 67,108,864 bytes.
    EXPECT_EQ(plain.options->historyBounds.bytes, 64u << 20);
    // One million states is the largest count accepted; 1000001 is refused below.
    const auto bounded = parseCommandLine({"--history-states", "1000000", "--history-megabytes", "1"});
    ASSERT_TRUE(bounded.options) << bounded.error;
    EXPECT_EQ(bounded.options->historyBounds.states, 1'000'000u);
    EXPECT_EQ(bounded.options->historyBounds.bytes, 1u << 20);
    const auto off = parseCommandLine({"--no-history"});
    ASSERT_TRUE(off.options);
    EXPECT_FALSE(off.options->keepHistory);
    // Besides values out of range, a number must be refused when text follows it, as in 12x, and
    // when it is too long. The last value has twenty digits and exceeds what 64 bits hold, so it
    // must not wrap round into a small, acceptable number.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--history-states"},
                                               {"--history-states", "0"},
                                               {"--history-states", "1000001"},
                                               {"--history-states", "-5"},
                                               {"--history-states", "12x"},
                                               {"--history-megabytes", "0"},
                                               {"--history-megabytes", "65537"},
                                               {"--history-megabytes", "99999999999999999999"}}) {
        const auto parsed = parseCommandLine(args);
        EXPECT_FALSE(parsed.options) << args.back();
        // args[0] is the option itself, so the message has to say which of the two limits was
        // wrong.
        EXPECT_NE(parsed.error.find(args[0]), std::string::npos) << parsed.error;
    }
}

// A serial value needs a port from 1 to 4, an = sign and a device that isn't empty, and a port may
// be given only once, even with different devices. Each refusal must also explain itself, so an
// empty error fails the test.
TEST(CommandLine, BadSerialAndMouseOptionsAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--serial"},
        {"--serial", "/dev/ttyS0"},
        {"--serial", "0=/dev/ttyS0"},
        {"--serial", "5=/dev/ttyS0"},
        {"--serial", "2="},
        {"--serial", "x=/dev/ttyS0"},
        {"--serial", "2=/dev/a", "--serial", "2=/dev/b"},
        {"--mouse"},
        {"--mouse", "0"},
        {"--mouse", "5"},
        {"--mouse", "two"},
        {"--mouse", "3"}, // no line on port 3
    };
    for (const auto& args : cases) {
        const auto parsed = parseCommandLine(args);
        EXPECT_FALSE(parsed.options) << args.back();
        EXPECT_FALSE(parsed.error.empty()) << args.back();
    }
}

// The script is checked against the serial lines before it runs. The first number of a
// ScriptSerial is its port: 3 was given and passes, 2 was not and fails. A key needs no line, and
// the error shows the option that would supply the missing one.
TEST(CommandLine, AScriptMayReadOnlyTheLinesGiven) {
    const auto options = parseCommandLine({"--serial", "3=/dev/null"}).options;
    ASSERT_TRUE(options);
    std::string error;
    EXPECT_TRUE(checkScriptLines({ScriptSerial{3, 5}, ScriptKey{'a'}}, options->serialDevices, error));
    EXPECT_FALSE(checkScriptLines({ScriptSerial{2, 5}}, options->serialDevices, error));
    EXPECT_NE(error.find("--serial 2="), std::string::npos) << error;
}

// A drive must name a folder that exists, hence the scratch folder. The file names of a conversion
// are not looked up while parsing, so A.PIC passes without being there.
TEST(CommandLine, DrivesAndConversions) {
    test::ScratchDir dir;
    const std::string folder = dir.path().string();
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    // Drive letters count the same in either case, which makes C and c a duplicate. Only one
    // conversion may be asked for, and none together with a headless script.
    const Case cases[] = {
        {{"--drive", "d=" + folder}, true},
        {{"--drive", "C=" + folder, "--drive", "A=" + folder}, true},
        {{"--drive", "C=" + folder, "--drive", "c=" + folder}, false},
        {{"--drive", "D=" + folder + "/none"}, false},
        {{"--drive", "1=" + folder}, false},
        {{"--drive", "D:" + folder}, false},
        {{"--drive"}, false},
        {{"--to-png", "A.PIC", "a.png"}, true},
        {{"--from-png", "a.png", "A.PIC"}, true},
        {{"--to-png", "A.PIC"}, false},
        {{"--to-png", "A.PIC", "a.png", "--from-png", "a.png", "A.PIC"}, false},
        {{"--headless", "--script", "s", "--to-png", "A.PIC", "a.png"}, false},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = parseCommandLine(c.args);
        EXPECT_EQ(r.options.has_value(), c.accepted)
            << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
    // Drives are stored by letter from A at 0, so a small d lands in element 3.
    const auto d = parseCommandLine({"--drive", "d=" + folder}).options;
    EXPECT_EQ(d->drives[3], folder);
    EXPECT_TRUE(d->drives[2].empty()) << "C: stays the current directory";
    const auto png = parseCommandLine({"--from-png", "in.png", "OUT.PIC"}).options;
    EXPECT_EQ(png->conversion, Conversion::FromPng);
    ASSERT_EQ(png->convertInputs.size(), 1u);
    EXPECT_EQ(png->convertInputs[0], "in.png");
    EXPECT_EQ(png->convertTo, "OUT.PIC");
}

// An option for PNG files is accepted only beside a conversion that uses it: scale and exact go
// with writing a PNG, while crop, dither, background and bars go with reading one. Without a
// conversion, --crop and --out are refused.
TEST(CommandLine, PngOptionsGoWithTheirConversion) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    // The scale's limits show in 0 and 11, both refused, and a thumbnail's in 0 and 4097. An exact
    // image has no scale, so the two exclude each other. The background may be a hex colour, but
    // the bars may not. Several inputs need --out, because without it the last name is the output
    // and only one may come before it.
    const Case cases[] = {
        {{"--to-png", "A.PIC", "a.png", "--png-scale", "3"}, true},
        {{"--to-png", "A.PIC", "a.png", "--png-scale", "0"}, false},
        {{"--to-png", "A.PIC", "a.png", "--png-scale", "11"}, false},
        {{"--to-png", "A.PIC", "a.png", "--png-exact"}, true},
        {{"--to-png", "A.PIC", "a.png", "--png-exact", "--png-scale", "2"}, false},
        {{"--print-preview", "a.prn", "a.png", "--png-exact"}, true},
        {{"--from-png", "a.png", "A.PIC", "--png-scale", "2"}, false},
        {{"--from-png", "a.png", "A.PIC", "--crop", "--dither", "bayer", "--background", "#FF8000", "--bars",
          "white"},
         true},
        {{"--from-png", "a.png", "A.PIC", "--no-scale"}, true},
        {{"--from-png", "a.png", "A.PIC", "--dither", "atkinson"}, false},
        {{"--from-png", "a.png", "A.PIC", "--background", "#12345G"}, false},
        {{"--from-png", "a.png", "A.PIC", "--bars", "#FFFFFF"}, false},
        {{"--to-png", "A.PIC", "a.png", "--dither", "bayer"}, false},
        {{"--crop"}, false},
        {{"--to-png", "A.PIC", "B.BLK", "C.PAT", "--out", "dir"}, true},
        {{"--to-png", "--out", "dir"}, false},
        {{"--to-png", "A.PIC", "B.PIC", "c.png"}, false},
        {{"--to-png", "A.PIC", "", "--out", "dir"}, false},
        {{"--out", "dir"}, false},
        {{"--thumbnail", "A.PIC", "a.png", "256"}, true},
        {{"--thumbnail", "A.PIC", "a.png", "0"}, false},
        {{"--thumbnail", "A.PIC", "a.png", "4097"}, false},
        {{"--thumbnail", "A.PIC", "a.png"}, false},
        {{"--thumbnail", "A.PIC", "a.png", "64", "--to-png", "A.PIC", "b.png"}, false},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = parseCommandLine(c.args);
        // The whole command line goes into the failure message, since many cases share their first
        // arguments.
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(r.options.has_value(), c.accepted) << line << r.error;
    }
    const auto batch =
        parseCommandLine({"--to-png", "A.PIC", "B.BLK", "--out", "dir", "--png-scale", "4"}).options;
    ASSERT_TRUE(batch);
    // With --out every name after --to-png is an input, kept in the order given.
    EXPECT_EQ(batch->convertInputs, (std::vector<std::filesystem::path>{"A.PIC", "B.BLK"}));
    EXPECT_EQ(batch->outFolder, "dir");
    EXPECT_EQ(batch->pngExport.scale, 4);
    const auto import = parseCommandLine({"--from-png", "a.png", "A.BLK", "--background", "cyan", "--bars",
                                          "6", "--dither", "nearest", "--crop"})
                            .options;
    ASSERT_TRUE(import);
    EXPECT_EQ(import->convertTo, "A.BLK");
    // The name cyan becomes a plain RGB value with no alpha: red 0, green and blue 255.
    EXPECT_EQ(import->pngImport.background, 0x00FFFFu);
    // The bars are kept as a colour number, not as RGB like the background.
    EXPECT_EQ(import->pngImport.bars, 6);
    EXPECT_EQ(import->pngImport.dither, Dither::Nearest);
    EXPECT_TRUE(import->pngImport.crop);
    // The name with a space stays a single input, and the size is the third value, after the
    // image's name.
    const auto thumbnail = parseCommandLine({"--thumbnail", "a b.PAT", "t.png", "128"}).options;
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->conversion, Conversion::Thumbnail);
    EXPECT_EQ(thumbnail->convertInputs.front(), "a b.PAT");
    EXPECT_EQ(thumbnail->thumbnailSize, 128);
}

TEST(CommandLine, ShortAndLongInformationOptions) {
    // Each case pairs its arguments with a pointer to the member they should set, so one loop can
    // check different flags.
    const std::pair<std::vector<std::string>, bool CommandLine::*> cases[] = {
        {{"-v"}, &CommandLine::showVersion},
        {{"--version"}, &CommandLine::showVersion},
        {{"-h"}, &CommandLine::showHelp},
        {{"--help"}, &CommandLine::showHelp},
    };
    for (const auto& [args, flag] : cases) {
        const CommandLineResult r = parseCommandLine(args);
        ASSERT_TRUE(r.options) << args[0] << ": " << r.error;
        EXPECT_TRUE((*r.options).*flag) << args[0];
    }
    // An unknown short option is an error and is not passed over.
    EXPECT_FALSE(parseCommandLine({"-x"}).options);
}

// The two paths are handed to helpText and must come back as the defaults it prints, so the help
// describes the run at hand and not fixed locations.
TEST(CommandLine, HelpNamesThisRunsPathsAndTheWindowKeys) {
    const std::string help =
        helpText({"/home/ann/.local/state/miravelt/display.mem", "/opt/mv/share/miravelt"});
    // Only the presence of each text is checked, not its order. A new option has to be added here
    // by hand to be covered.
    for (const char* part : {"(default /home/ann/.local/state/miravelt/display.mem)",
                             "(default /opt/mv/share/miravelt)",
                             "--display PATH",
                             "--memory KB",
                             "--data DIR",
                             "--printer DEST",
                             "--serial N=DEVICE",
                             "--mouse N",
                             "--undo",
                             "--drive X=DIR",
                             "--to-png",
                             "--from-png",
                             "--png-scale N",
                             "--png-exact",
                             "--crop",
                             "--dither D",
                             "--background C",
                             "--bars C",
                             "--out DIR",
                             "--thumbnail",
                             "--headless",
                             "--script FILE",
                             "--print-preview",
                             "-v, --version",
                             "F11",
                             "F12",
                             "Ctrl+Alt",
                             "--history-states N",
                             "--history-megabytes M",
                             "--no-history",
                             "Ctrl+Z",
                             "Ctrl+Shift+Z, Ctrl+Y"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // Each turn takes the text from start up to the next newline, which isn't counted, and goes on
    // just behind it. The loop stops when no newline is left, so text after the last one is not
    // measured. The limit counts bytes: a line of 100 passes and one of 101 fails.
    for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 100u) << help.substr(start, end - start);
}

} // namespace
} // namespace miravelt
