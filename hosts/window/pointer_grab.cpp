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
    reports_.reset();
    showState();
}

void PointerGrab::release() {
    if (!grabbed_) return;
    reports_.setButtons({});
    SDL_SetRelativeMouseMode(SDL_FALSE);
    grabbed_ = false;
    showState();
}

void PointerGrab::move(int pointsRight, int pointsDown) {
    if (!grabbed_) return;
    reports_.move(motion_.add(pointsRight, pointsDown));
}

void PointerGrab::button(uint8_t sdlButton, bool down) {
    if (!grabbed_) return;
    MouseButtons next = reports_.buttons();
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
        return;
    }
    reports_.setButtons(next);
}

bool PointerGrab::deliver(Machine& machine) {
    // What is left after a release still reaches the program, in order.
    const auto bytes = reports_.next();
    return !bytes.empty() && machine.serial.receive(HostMousePort, bytes);
}

void PointerGrab::setTitle(std::string title) {
    title_ = std::move(title);
    showState();
}

void PointerGrab::showState() {
    SDL_SetWindowTitle(window_, grabbed_ ? grabbedTitle(title_).c_str() : title_.c_str());
}

} // namespace miravelt
