// The window host of a build without SDL (the WebAssembly headless build that
// runs under node): no window can be opened, and the message points to the
// headless mode, as on a machine without a display.

#include "hosts/window/video_session.h"
#include "hosts/window/window_host.h"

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

} // namespace miravelt
