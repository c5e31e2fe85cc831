#include "hosts/window/pointer_grab.h"

#include <cstring>
#include <langinfo.h>

namespace miravelt {

namespace {

// SDL hands X11 the title through the C library's character set; outside a
// UTF-8 locale a dash beyond ASCII would come out garbled or not at all.
std::string grabbedTitle(const std::string& title) {
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    return title + (utf8 ? " \xE2\x80\x94 pointer grabbed, Ctrl+Alt releases"
                         : " - pointer grabbed, Ctrl+Alt releases");
}

} // namespace

bool mousePortAccepts(const Machine& machine) {
    // A host line on port 1 takes the pointer's place there.
    const HostSerialLines* lines = machine.serialLines();
    if (lines && lines->connected(HostMousePort)) return false;
    return !machine.serial.lineMasked(HostMousePort) && machine.serial.configuredForMouse(HostMousePort);
}

void PointerGrab::grab() {
    if (grabbed_) return;
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return;
    grabbed_ = true;
    motion_.forgetFractions();
    pending_ = {};
    buttons_ = {};
    showState();
}

void PointerGrab::release(Machine& machine) {
    if (!grabbed_) return;
    if (buttons_ != MouseButtons{}) {
        buttons_ = {};
        pending_ = {};
        send(machine);
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    grabbed_ = false;
    showState();
}

void PointerGrab::move(int pointsRight, int pointsDown) {
    if (!grabbed_) return;
    const PixelSteps steps = motion_.add(pointsRight, pointsDown);
    pending_.right += steps.right;
    pending_.up += steps.up;
}

bool PointerGrab::button(Machine& machine, uint8_t sdlButton, bool down) {
    if (!grabbed_) return false;
    MouseButtons next = buttons_;
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        next.left = down;
        break;
    case SDL_BUTTON_MIDDLE:
        next.middle = down;
        break;
    case SDL_BUTTON_RIGHT:
        next.right = down;
        break;
    default:
        return false;
    }
    if (next == buttons_) return false;
    // Motion before the press belongs to the old button state.
    const bool moved = flush(machine);
    buttons_ = next;
    return send(machine) || moved;
}

bool PointerGrab::flush(Machine& machine) {
    if (!grabbed_ || pending_ == PixelSteps{}) return false;
    return send(machine);
}

bool PointerGrab::send(Machine& machine) {
    // The pixels gathered since the last packets go as one motion: its
    // packets all reach the program at once, and it halves their sum.
    const MouseCounts counts = countsFor(pending_);
    const auto bytes = encodeMouseMotion(counts.dx, counts.dyUp, buttons_);
    pending_ = {};
    return machine.serial.receive(HostMousePort, bytes);
}

void PointerGrab::setTitle(std::string title) {
    title_ = std::move(title);
    showState();
}

void PointerGrab::showState() {
    SDL_SetWindowTitle(window_, grabbed_ ? grabbedTitle(title_).c_str() : title_.c_str());
}

} // namespace miravelt
