/*
 * Decides whether a failed start deserves a message box and composes its text. The environment is
 * read in one place into a plain struct, so the decision in wantsMessageBox depends on its
 * argument alone. Whether the run was to open a window is a separate question, answered from the
 * arguments.
 */
#include "hosts/common/failed_start.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace miravelt {

namespace {

// The widest line of the box, in characters.
constexpr std::size_t BoxColumns = 64;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables both come back as an empty string, which also keeps a null pointer
    // out of std::string.
    return value ? value : "";
}

// One line folded at spaces; a word longer than a line (a path) stays whole.
void foldLine(std::string_view line, std::string& out) {
    while (line.size() > BoxColumns) {
        // The search includes index 64, so a space right after 64 characters still lets all 64
        // stay on the line.
        std::size_t cut = line.rfind(' ', BoxColumns);
        // With no usable space in reach, the cut moves to the first space after the long word. A
        // space at index 0 is passed over because it would make an empty line.
        if (cut == std::string_view::npos || cut == 0) cut = line.find(' ', BoxColumns);
        if (cut == std::string_view::npos) break;
        out.append(line.substr(0, cut));
        out += '\n';
        line.remove_prefix(cut + 1);
    }
    out.append(line);
}

} // namespace

StartSurroundings currentStartSurroundings() {
    return {::isatty(STDERR_FILENO) == 1, environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
            environment("SDL_VIDEODRIVER")};
}

bool wantsMessageBox(const StartSurroundings& s) {
    if (s.errorIsTerminal) return false;
    // A driver named here other than these two rules the box out even when a display is set.
    if (!s.videoDriver.empty() && s.videoDriver != "x11" && s.videoDriver != "wayland") return false;
    return !s.x11Display.empty() || !s.waylandDisplay.empty();
}

bool argumentsMeanWindow(const std::vector<std::string>& args) {
    static constexpr std::string_view NoWindow[] = {"--headless", "--to-png", "--from-png", "--print-preview",
                                                    "--help",     "-h",       "--version",  "-v"};
    return std::none_of(args.begin(), args.end(), [](const std::string& arg) {
        return std::find(std::begin(NoWindow), std::end(NoWindow), std::string_view(arg)) != std::end(NoWindow);
    });
}

std::string failedStartBoxText(const std::string& message) {
    std::string text = "MIRAVELT could not start:\n\n";
    std::string_view rest = message;
    while (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    for (;;) {
        const std::size_t end = rest.find('\n');
        // On the last line `end` is npos and substr takes all that remains; empty lines inside the
        // message are kept.
        foldLine(rest.substr(0, end), text);
        if (end == std::string_view::npos) break;
        text += '\n';
        rest.remove_prefix(end + 1);
    }
    return text;
}

} // namespace miravelt
