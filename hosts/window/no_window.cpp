// The window host of a build without SDL (the WebAssembly headless build that
// runs under node): no window can be opened, and the message points to the
// headless mode, as on a machine without a display. A start that fails is
// told on standard error alone: there is no display to show a box on.

#include "hosts/window/message_box.h"
#include "hosts/window/video_session.h"
#include "hosts/window/window_host.h"
#include "platform/user_message.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace miravelt {

std::string noWindowMessage(const std::string& displayName, const std::string& reason) {
    return "cannot open a window on the " + displayName + " (" + reason +
           ").\nWithout a display, run it headless: miravelt --headless --script FILE\n";
}

std::unique_ptr<VideoSession> VideoSession::start(PresenterKind, std::string& error) {
    error = noWindowMessage("WebAssembly build", "it has no window");
    return nullptr;
}

VideoSession::~VideoSession() = default;

int runWindowHost(VideoSession&, Machine&, const WindowHostOptions&) { return NoDisplayStatus; }

void reportFailedStart(const std::string& message) {
    // As the window's: the message's own lines kept, what a name brings escaped.
    std::string_view rest = message;
    for (bool first = true; !rest.empty(); first = false) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::fprintf(stderr, "%s%s\n", first ? "miravelt: " : "", escapedControls(rest.substr(0, end)).c_str());
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

void showFailedStartBox(const std::string&) {}

} // namespace miravelt
