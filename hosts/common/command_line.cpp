#include "hosts/common/command_line.h"

#include "hosts/window/view_geometry.h"

#include <charconv>
#include <string>

namespace miravelt {

std::string usageText() {
    return "usage: miravelt [--display PATH] [--memory KB]\n"
           "       miravelt --headless --script FILE [--display PATH] [--memory KB]\n"
           "  --display PATH  display memory file (default $XDG_STATE_HOME/miravelt/display.mem)\n"
           "  --memory KB     memory DOS has free for the program, 0 to 1024 (default 640)\n"
           "  --scale N       window N screen pixels wide for each picture pixel, 1 to 10\n"
           "                  (default the largest that fits the display)\n"
           "  --fullscreen    start full screen (F11 switches)\n"
           "  --filter F      nearest: every pixel a solid block (default); sharp: even rows, edges "
           "smoothed\n"
           "  --renderer R    software: drawn by the program (default); gl: through OpenGL\n"
           "  --headless      run without a window, input from --script FILE\n"
           "  --help, --version\n";
}

namespace {

bool parseWhole(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

} // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    auto fail = [](std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            if (!value(text) || text.empty()) return fail("--display needs a path");
            options.display = text;
        } else if (arg == "--memory") {
            if (!value(text)) return fail("--memory needs a number of kilobytes");
            uint32_t kb = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), kb);
            if (ec != std::errc{} || end != text.data() + text.size() || kb > 1024)
                return fail("--memory takes a number of kilobytes from 0 to 1024");
            options.memoryKilobytes = kb;
        } else if (arg == "--scale") {
            int scale = 0;
            if (!value(text) || !parseWhole(text, scale) || scale < 1 || scale > LargestWindowScale)
                return fail("--scale takes a whole number from 1 to " + std::to_string(LargestWindowScale));
            options.window.scale = scale;
        } else if (arg == "--fullscreen") {
            options.window.fullScreen = true;
        } else if (arg == "--filter") {
            if (!value(text) || (text != "nearest" && text != "sharp"))
                return fail("--filter takes nearest or sharp");
            options.window.filter = text == "sharp" ? ScreenFilter::Sharp : ScreenFilter::Nearest;
        } else if (arg == "--renderer") {
            if (!value(text) || (text != "software" && text != "gl"))
                return fail("--renderer takes software or gl");
            options.window.presenter = text == "gl" ? PresenterKind::Gl : PresenterKind::Surface;
        } else if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (options.headless && options.script.empty() && !options.showHelp && !options.showVersion)
        return fail("--headless needs --script FILE");
    if (!options.headless && !options.script.empty()) return fail("--script is for --headless runs");
    return {options, {}};
}

} // namespace miravelt
