/*
 * Builds the usage and help texts, and turns the argument list into a CommandLine or an error
 * message. Parsing has two stages. A loop takes the arguments in order, the branch for an option
 * also consuming the values that follow it. Then a run of checks judges combinations, which has to
 * wait for the end of the line because options may come in any order. The first failure ends the
 * parse and drops whatever was gathered until then.
 */
#include "hosts/common/command_line.h"

#include "core/version.h"
#include "hosts/common/color_names.h"
#include "hosts/common/export_shape.h"
#include "hosts/common/thumbnail.h"
#include "hosts/common/view_geometry.h"

#include <charconv>
#include <string>
#include <string_view>

namespace miravelt {

namespace {

// One option or key and what it does, in two columns.
void addRow(std::string& out, std::string_view left, std::string_view meaning) {
    constexpr std::size_t Column = 22;
    out += "  ";
    out += left;
    // The meaning starts at column 22, counting the two spaces of indent. A left text of up to 19
    // characters is padded, so "--printer DEST" with 14 gets 6 spaces; one of 20 or more, such as
    // "--history-megabytes M" with 21, has its meaning on the next line. An empty left text gives
    // 22 spaces, which is how a row continues the one above.
    out += left.size() + 2 < Column ? std::string(Column - 2 - left.size(), ' ')
                                    : "\n" + std::string(Column, ' ');
    out += meaning;
    out += '\n';
}

} // namespace

std::string usageText() {
    return "usage: miravelt [OPTION...] [PICTURE.PIC]\n"
           "       miravelt --headless --script FILE [OPTION...]\n"
           "       miravelt --print-preview FILE.PRN OUT.png\n"
           "       miravelt --to-png FILE OUT.png | --to-png FILE... --out DIR [OPTION...]\n"
           "       miravelt --from-png IN.png FILE | --from-png IN.png... --out DIR [OPTION...]\n"
           "       miravelt --thumbnail FILE OUT.png SIZE\n"
           "miravelt --help lists the options.\n";
}

// The version and the two paths are filled in at run time. The other defaults and the ranges are
// plain text, so a change to a limit such as MaxHistoryStates, or to a default such as
// memoryKilobytes = 640, has to be made here as well.
std::string helpText(const DefaultPaths& paths) {
    std::string out = "MIRAVELT " + std::string(ProgramVersion) +
                      ", an eight-colour graphics editor for a 720 x 300 picture.\n\n"
                      "usage: miravelt [OPTION...] [PICTURE.PIC]\n"
                      "       miravelt --headless --script FILE [OPTION...]\n"
                      "       miravelt --print-preview FILE.PRN OUT.png\n"
                      "       miravelt --to-png FILE OUT.png | --to-png FILE... --out DIR [OPTION...]\n"
                      "       miravelt --from-png IN.png FILE | --from-png IN.png... --out DIR [OPTION...]\n"
                      "       miravelt --thumbnail FILE OUT.png SIZE\n\n"
                      "A picture opens in a display file of its own, on drive C: at its folder.\n\n"
                      "Options:\n";
    addRow(out, "--display PATH", "the display memory file, which keeps the picture from run to run");
    addRow(out, "", "(default " + paths.display.string() + ")");
    addRow(out, "--memory KB", "memory DOS has free for the program, 0 to 1024 (default 640)");
    addRow(out, "--data DIR", "the folder of the help file and the shipped fonts");
    addRow(out, "", "(default " + paths.dataFolder.string() + ")");
    addRow(out, "--printer DEST", "where printouts go: PATH (appended), FILE.pdf (a page each), cups or");
    addRow(out, "", "cups:QUEUE (a CUPS queue, each printout's page as a PDF at true size),");
    addRow(out, "", "auto (the default CUPS queue, or else files), '|COMMAND' (through the shell)");
    addRow(out, "", "or none (default: a new MIRAVELT-YYYYmmdd-HHMMSS.PRN here, with a PNG)");
    addRow(out, "--drive X=DIR", "DOS drive X: is the folder DIR (default: C: is the current directory)");
    addRow(out, "--serial N=DEVICE", "serial port N (1 to 4) on a host tty, pseudo-terminal or FIFO");
    addRow(out, "--mouse N", "the mouse installed on serial port N from the start (default none)");
    addRow(out, "--undo", "undo on from the start (default off)");
    addRow(out, "--history-states N", "the picture's history keeps at most N states, 1 to 1000000");
    addRow(out, "", "(default 1000; the oldest go first)");
    addRow(out, "--history-megabytes M", "and at most M MB of them, 1 to 65536 (default 64)");
    addRow(out, "--no-history", "keep no history of the picture (Ctrl+Z steps back through it)");
    addRow(out, "--scale N", "window N screen pixels wide for each picture pixel, 1 to 10");
    addRow(out, "", "(default the largest that fits the display)");
    addRow(out, "--fullscreen", "start full screen (F11 switches)");
    addRow(out, "--filter F", "nearest: every pixel a solid block (default); sharp: smoothed edges");
    addRow(out, "--renderer R", "software: drawn by the program (default); gl: through OpenGL");
    addRow(out, "--headless", "run without a window, input from the script");
    addRow(out, "--script FILE", "the script of a headless run");
    addRow(out, "--print-preview", "draw a printer file as a PNG in the page's proportions, 120 dpi");
    addRow(out, "--to-png FILE PNG",
           "write a picture (.PIC), block (.BLK) or pattern (.PAT) as a PNG, then end");
    addRow(out, "--png-scale N", "the PNG in the screen's 4:3 shape, N pixels wide a picture pixel,");
    addRow(out, "", "1 to 10 (default 1: 720 x 540 for a picture)");
    addRow(out, "--png-exact", "one PNG pixel a picture pixel (720 x 300), the 5:9 pixel in pHYs;");
    addRow(out, "", "with --print-preview one pixel a dot position");
    addRow(out, "--from-png IN OUT", "make a picture, block or pattern of a PNG image, then end:");
    addRow(out, "", "scaled to fit, centred between bars");
    addRow(out, "--crop, --no-scale", "pixels one for one from the top-left instead");
    addRow(out, "--dither D", "floyd-steinberg, bayer or nearest (default nearest for an image");
    addRow(out, "", "of the eight colours alone, floyd-steinberg otherwise)");
    addRow(out, "--background C", "the colour under transparent pixels: a colour name, 0 to 7 or");
    addRow(out, "", "#RRGGBB (default black)");
    addRow(out, "--bars C", "the colour of the bars: black, blue, red, magenta, green, cyan,");
    addRow(out, "", "yellow, white or 0 to 7 (default black)");
    addRow(out, "--out DIR", "convert every file named into DIR: A.PIC to A.PIC.png, x.png to x.PIC");
    addRow(out, "--thumbnail F P N", "draw file F as PNG P of at most N pixels on its longer side");
    addRow(out, "-h, --help", "this text");
    addRow(out, "-v, --version", "the version");
    out += "\nKeys of the window, besides the editor's own:\n";
    addRow(out, "F11", "full screen on or off");
    addRow(out, "F12", "a screenshot miravelt-YYYYmmdd-HHMMSS.png in the current directory");
    addRow(out, "Ctrl+Alt", "let a grabbed pointer go");
    addRow(out, "Ctrl+Z", "a step back through the picture's history, between commands");
    addRow(out, "Ctrl+Shift+Z, Ctrl+Y", "a step forward through it");
    out += "\nIn the editor a letter chooses a command (S L E C P T B Z G F D H Q), the arrows move\n"
           "the cursor, Enter picks, Insert fixes the anchor, Esc goes back, Space hides the strip.\n"
           "\nThe manual: man miravelt\n";
    return out;
}

namespace {

// Both limits are inclusive and also appear in the error message of their option. The megabytes
// are turned into bytes after the check, so the largest value, 65536, stands for 2^36 bytes.
constexpr uint64_t MaxHistoryStates = 1'000'000;
constexpr uint64_t MaxHistoryMegabytes = 65'536;

// The whole text has to be the number: "2x" fails the end check and empty text fails in
// from_chars. The port may have been written even when the result is false, as "5" leaves 5 in it,
// so a caller must not use it after a failure.
bool parsePortNumber(std::string_view text, uint16_t& port) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc{} && end == text.data() + text.size() && port >= 1 && port <= 4;
}

// Checks the form but not the range: "-3" is accepted as -3, while "12abc", "+3" and a number too
// large for an int are refused. Callers therefore test their own limits afterwards, and must test
// this result first.
bool parseWhole(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

} // namespace

// The list must not begin with the program's name, because index 0 is read like the rest and a
// word without a dash is taken for the picture. For an option with a single setting the last one
// given counts; --drive, --serial and the conversions refuse a repeat instead.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    // Options that belong to one conversion, given.
    struct {
        bool pngScale = false;
        // Text rather than a flag, so that the error can name the option. It holds the last one
        // seen: "--crop --dither bayer" without --from-png reports --dither.
        std::string importOption;
    } given;
    auto fail = [](std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the next argument, so the loop carries on after the value. The word is
        // taken whatever it looks like: in "--script --undo" the script is named --undo. At the
        // end of the list it returns false and leaves out as it was.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script") {
            if (!value(text)) return fail("--script needs a file");
            options.script = text;
        } else if (arg == "--display") {
            // An empty path means the default place in CommandLine, so empty text is refused here;
            // otherwise it would pass as if the option had not been given. The same goes for
            // --data.
            if (!value(text) || text.empty()) return fail("--display needs a path");
            options.display = text;
        } else if (arg == "--data") {
            if (!value(text) || text.empty()) return fail("--data needs a folder");
            options.dataFolder = text;
        } else if (arg == "--printer") {
            if (!value(text))
                return fail("--printer needs PATH, FILE.pdf, cups, cups:QUEUE, auto, '|COMMAND' or none");
            std::string error;
            auto setting = parsePrinterSetting(text, error);
            if (!setting) return fail(error);
            options.printer = std::move(*setting);
        } else if (arg == "--print-preview") {
            std::string image;
            // The || chain runs left to right, so the first word goes to text and the second to
            // image before either is tested for being empty.
            if (!value(text) || !value(image) || text.empty() || image.empty())
                return fail("--print-preview needs FILE.PRN and OUT.png");
            options.previewStream = text;
            options.previewImage = image;
        } else if (arg == "--memory") {
            if (!value(text)) return fail("--memory needs a number of kilobytes");
            uint32_t kb = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), kb);
            // The unsigned type makes from_chars refuse a minus sign, so only the upper limit
            // needs a test; 0 is a valid amount.
            if (ec != std::errc{} || end != text.data() + text.size() || kb > 1024)
                return fail("--memory takes a number of kilobytes from 0 to 1024");
            options.memoryKilobytes = kb;
        } else if (arg == "--serial") {
            if (!value(text)) return fail("--serial needs N=DEVICE");
            const std::size_t equals = text.find('=');
            uint16_t port = 0;
            // The search for = comes first because substr needs its position. The first = divides
            // the text, so "1=/dev/a=b" names the device "/dev/a=b". Nothing after the = is
            // refused, since an empty entry means that nothing is connected.
            if (equals == std::string::npos ||
                !parsePortNumber(std::string_view(text).substr(0, equals), port) || equals + 1 == text.size())
                return fail("--serial takes N=DEVICE with N from 1 to 4, e.g. --serial 2=/dev/ttyUSB0");
            // Ports count from 1 and the array from 0: port 2 is entry 1. An entry already filled
            // shows a repeat, which works because no empty device gets this far.
            auto& device = options.serialDevices[port - 1];
            if (!device.empty()) return fail("--serial " + std::to_string(port) + " is given twice");
            device = text.substr(equals + 1);
        } else if (arg == "--mouse") {
            if (!value(text) || !parsePortNumber(text, options.mousePort))
                return fail("--mouse takes a serial port from 1 to 4");
        } else if (arg == "--undo") {
            options.undo = true;
        } else if (arg == "--no-history") {
            options.keepHistory = false;
        } else if (arg == "--history-states" || arg == "--history-megabytes") {
            const bool states = arg == "--history-states";
            const uint64_t most = states ? MaxHistoryStates : MaxHistoryMegabytes;
            uint64_t n = 0;
            // The result is kept and tested with the others below. Without a value text is still
            // empty, from_chars fails on it, and a missing number gets the same message as a bad
            // one.
            const bool hasValue = value(text);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (!hasValue || ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > most)
                return fail(arg + " takes a whole number from 1 to " + std::to_string(most));
            // The cast is applied before the shift, so the shift is done in size_t. It turns
            // megabytes into bytes: 64 becomes 67108864.
            if (states)
                options.historyBounds.states = static_cast<std::size_t>(n);
            else
                options.historyBounds.bytes = static_cast<std::size_t>(n) << 20;
        } else if (arg == "--drive") {
            if (!value(text)) return fail("--drive needs X=DIR");
            // Clearing bit 0x20 makes a small letter a capital: 'd' (0x64) becomes 'D' (0x44).
            // Text too short for X= and a folder gives 0, which fails the letter test, so text[1]
            // is not read then.
            const char letter = text.size() > 2 ? static_cast<char>(text[0] & ~0x20) : 0;
            if (letter < 'A' || letter > 'Z' || text[1] != '=')
                return fail("--drive takes a drive letter, = and a folder, as in --drive D=/media/disk");
            const std::filesystem::path folder = text.substr(2);
            std::error_code ec;
            // With the error code, a path that cannot be examined counts as no folder instead of
            // throwing an exception. A relative folder is looked up from the current directory.
            if (!std::filesystem::is_directory(folder, ec))
                return fail("--drive " + text + ": no such folder");
            auto& slot = options.drives[static_cast<std::size_t>(letter - 'A')];
            if (!slot.empty()) return fail(std::string("--drive ") + letter + ": given twice");
            slot = folder;
        } else if (arg == "--to-png" || arg == "--from-png") {
            if (options.conversion != Conversion::None) return fail("one conversion at a time");
            options.conversion = arg == "--to-png" ? Conversion::ToPng : Conversion::FromPng;
            // The names up to the next option: IN OUT, or the inputs of --out DIR.
            while (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-')) {
                // An empty word is let into the loop to be reported as a file name; left out, it
                // would end the list and come back as an unknown option. A leading dash does end
                // the list, so a file called -a.PIC has to be written ./-a.PIC.
                if (args[i + 1].empty()) return fail(arg + ": an empty file name");
                options.convertInputs.emplace_back(args[++i]);
            }
        } else if (arg == "--thumbnail") {
            // Takes exactly three words, unlike the other two conversions, so nothing is left to
            // count or divide after the loop. The size is written into options before its range is
            // tested; a failure discards it with the rest.
            std::string file, image, size;
            if (!value(file) || !value(image) || !value(size) || file.empty() || image.empty() ||
                !parseWhole(size, options.thumbnailSize) || options.thumbnailSize < 1 ||
                options.thumbnailSize > LargestThumbnailSize)
                return fail("--thumbnail needs FILE OUT.png SIZE, SIZE from 1 to " +
                            std::to_string(LargestThumbnailSize));
            if (options.conversion != Conversion::None) return fail("one conversion at a time");
            options.conversion = Conversion::Thumbnail;
            options.convertInputs = {file};
            options.convertTo = image;
        } else if (arg == "--out") {
            if (!value(text) || text.empty()) return fail("--out needs a folder");
            options.outFolder = text;
        } else if (arg == "--png-scale") {
            if (!value(text) || !parseWhole(text, options.pngExport.scale) || options.pngExport.scale < 1 ||
                options.pngExport.scale > LargestPngScale)
                return fail("--png-scale takes a whole number from 1 to " + std::to_string(LargestPngScale));
            // The scale alone cannot tell whether the option was written, as --png-scale 1 names
            // the default. The checks after the loop need to know.
            given.pngScale = true;
        } else if (arg == "--png-exact") {
            // Sets the export and the preview alike, because the option that decides between them
            // may come later in the line. A check after the loop makes sure that one of the two
            // was asked for.
            options.pngExport.exact = true;
            options.previewShape = PageShape::Dots;
        } else if (arg == "--crop" || arg == "--no-scale") {
            options.pngImport.crop = true;
            given.importOption = arg;
        } else if (arg == "--dither") {
            // A missing value gives nullopt just as an unknown name does, so one test and one
            // message cover both. --background and --bars work the same way.
            const auto dither = value(text) ? ditherOfName(text) : std::nullopt;
            if (!dither) return fail("--dither takes floyd-steinberg, bayer or nearest");
            options.pngImport.dither = *dither;
            given.importOption = arg;
        } else if (arg == "--background") {
            const auto rgb = value(text) ? rgbOfName(text) : std::nullopt;
            if (!rgb)
                return fail("--background takes a colour: black, blue, red, magenta, green, cyan, "
                            "yellow, white, 0 to 7 or #RRGGBB");
            options.pngImport.background = *rgb;
            given.importOption = arg;
        } else if (arg == "--bars") {
            // Bars are drawn in one of the eight colours, so this asks for a colour number:
            // "#FF0000" is refused here, though --background takes it.
            const auto number = value(text) ? colorNumberOfName(text) : std::nullopt;
            if (!number)
                return fail("--bars takes one of the eight colours: black, blue, red, magenta, green, "
                            "cyan, yellow, white or 0 to 7");
            options.pngImport.bars = *number;
            given.importOption = arg;
        } else if (arg == "--scale") {
            int scale = 0;
            if (!value(text) || !parseWhole(text, scale) || scale < 1 || scale > LargestWindowScale)
                return fail("--scale takes a whole number from 1 to " + std::to_string(LargestWindowScale));
            options.window.scale = scale;
        } else if (arg == "--fullscreen") {
            options.window.fullScreen = true;
        } else if (arg == "--filter") {
            // With any other text refused here, the choice below has to compare with one name
            // only.
            if (!value(text) || (text != "nearest" && text != "sharp"))
                return fail("--filter takes nearest or sharp");
            options.window.filter = text == "sharp" ? ScreenFilter::Sharp : ScreenFilter::Nearest;
        } else if (arg == "--renderer") {
            if (!value(text) || (text != "software" && text != "gl"))
                return fail("--renderer takes software or gl");
            options.window.presenter = text == "gl" ? PresenterKind::Gl : PresenterKind::Surface;
        } else if (arg == "--help" || arg == "-h") {
            // Sets a flag and goes on, so the rest of the line is still parsed: "--help --bogus"
            // ends in the error, not the help.
            options.showHelp = true;
        } else if (arg == "--version" || arg == "-v") {
            options.showVersion = true;
        } else if (!arg.empty() && arg[0] != '-') {
            // Reached by words that no option before them took as a value, so "--script a.txt
            // b.PIC" opens b.PIC.
            if (!options.picture.empty()) return fail("one picture at a time: " + arg);
            options.picture = arg;
        } else {
            // An empty argument ends here too, since the branch above looks at the first character
            // only when there is one.
            return fail("unknown option " + arg);
        }
    }
    if (!options.picture.empty()) {
        if (!options.display.empty())
            return fail("a picture opens in a display file of its own; --display cannot go with it");
        // Entry 2 is drive C:, counting from 0 for A:.
        if (!options.drives[2].empty())
            return fail("the picture's folder is drive C:; --drive C= cannot go with it");
    }
    // Help and version need no script, so "--headless --help" passes.
    if (options.headless && options.script.empty() && !options.showHelp && !options.showVersion)
        return fail("--headless needs --script FILE");
    if (!options.headless && !options.script.empty()) return fail("--script is for --headless runs");
    // A filled previewStream is the sign that --print-preview was given, which relies on its
    // branch refusing empty names.
    if (options.headless && !options.previewStream.empty()) return fail("--print-preview runs on its own");
    // Port 1 is always there (the window's pointer, or a script's mouse lines);
    // the others only with a line.
    if (options.mousePort > 1 && options.serialDevices[options.mousePort - 1].empty())
        return fail("--mouse " + std::to_string(options.mousePort) + " needs --serial " +
                    std::to_string(options.mousePort) + "=DEVICE: the port is not installed");
    if (options.conversion != Conversion::None && (options.headless || !options.previewStream.empty()))
        return fail("a conversion runs on its own");
    // The thumbnail is left out because its branch has already set its input and output; only
    // these two conversions gathered an open list of names.
    const bool convertsFiles =
        options.conversion == Conversion::ToPng || options.conversion == Conversion::FromPng;
    if (convertsFiles) {
        const std::string name = options.conversion == Conversion::ToPng ? "--to-png" : "--from-png";
        if (options.outFolder.empty()) {
            if (options.convertInputs.size() != 2)
                return fail(
                    name +
                    (options.conversion == Conversion::ToPng ? " needs FILE OUT.png" : " needs IN.png FILE") +
                    ", or any number of inputs with --out DIR");
            // Without --out the last name is the output: "--to-png A.PIC A.png" leaves A.PIC as
            // the one input and A.png in convertTo. The name has to be copied before pop_back
            // removes it.
            options.convertTo = options.convertInputs.back();
            options.convertInputs.pop_back();
        } else if (options.convertInputs.empty()) {
            return fail(name + " --out DIR needs the files to convert");
        }
    }
    // This refuses --out beside --thumbnail as well, which names its own output file.
    if (!options.outFolder.empty() && !convertsFiles) return fail("--out is for --to-png and --from-png");
    if (given.pngScale && options.conversion != Conversion::ToPng) return fail("--png-scale is for --to-png");
    if (options.pngExport.exact && given.pngScale) return fail("--png-exact has no scale");
    // A preview passes because --png-exact also chose its page shape.
    if (options.pngExport.exact && options.conversion != Conversion::ToPng && options.previewStream.empty())
        return fail("--png-exact is for --to-png and --print-preview");
    if (!given.importOption.empty() && options.conversion != Conversion::FromPng)
        return fail(given.importOption + " is for --from-png");
    // The options hold a value only on this path, so a caller can tell success by them without
    // looking at the error.
    return {options, {}};
}

} // namespace miravelt
