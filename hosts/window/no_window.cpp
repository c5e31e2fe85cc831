// The window host of a build without SDL (the WebAssembly headless build that
// runs under node): no window can be opened, and the message points to the
// headless mode, as on a machine without a display. A start that fails is
// told on standard error alone: there is no display to show a box on.

#include "hosts/window/message_box.h"
#include "hosts/window/video_session.h"
#include "hosts/window/window_host.h"

#include <cstdio>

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
    std::fprintf(stderr, "miravelt: %s%s", message.c_str(), message.ends_with('\n') ? "" : "\n");
}

void showFailedStartBox(const std::string&) {}

} // namespace miravelt
