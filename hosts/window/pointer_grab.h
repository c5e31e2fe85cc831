#pragma once
// The host pointer as the serial mouse on port 1. While the port takes bytes
// (a mouse is installed there) a click grabs the pointer; grabbed, its motion
// and buttons go onto the line as Mouse Systems packets. Ctrl+Alt or losing
// the focus lets it go again.

#include "hosts/common/pointer_motion.h"
#include "platform/machine.h"
#include "platform/serial/mouse_packets.h"

#include <SDL.h>

#include <string>

namespace miravelt {

inline constexpr int HostMousePort = 1;

// True while the program has a mouse installed on the host pointer's port and
// no host line is connected to that port.
bool mousePortAccepts(const Machine& machine);

class PointerGrab {
  public:
    PointerGrab(SDL_Window* window, std::string title) : window_(window), title_(std::move(title)) {}

    // The window's title; while grabbed it says how to let go.
    void setTitle(std::string title);

    bool grabbed() const { return grabbed_; }
    void grab();
    // Lets the pointer go; buttons still held are reported released first.
    void release(Machine& machine);

    // How many window points one screen pixel takes across and down.
    void setPixelSize(double pointsAcross, double pointsDown) {
        motion_.setPixelSize(pointsAcross, pointsDown);
    }

    // Motion is gathered and sent by flush, so a burst of host events takes
    // few packets in the program's small receive queue.
    void move(int pointsRight, int pointsDown);
    // True when bytes reached the program.
    bool button(Machine& machine, uint8_t sdlButton, bool down);
    bool flush(Machine& machine);

  private:
    bool send(Machine& machine);
    void showState();

    SDL_Window* window_;
    std::string title_;
    bool grabbed_ = false;
    PointerMotion motion_;
    PixelSteps pending_{};
    MouseButtons buttons_{};
};

} // namespace miravelt
