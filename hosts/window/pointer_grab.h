#pragma once
// The host pointer as the serial mouse on port 1. While the port takes bytes
// (a mouse is installed there) a click grabs the pointer; grabbed, its motion
// and buttons go onto the line as Mouse Systems packets. Ctrl+Alt or losing
// the focus lets it go again.

#include "hosts/common/pointer_motion.h"
#include "hosts/window/pointer_reports.h"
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
    void release();

    // How many window points one screen pixel takes across and down.
    void setPixelSize(double pointsAcross, double pointsDown) {
        motion_.setPixelSize(pointsAcross, pointsDown);
    }

    // Motion is gathered, so a burst of host events takes few packets in the
    // program's small receive queue; each change of the buttons is a report
    // of its own (hosts/window/pointer_reports.h).
    void move(int pointsRight, int pointsDown);
    void button(uint8_t sdlButton, bool down);
    // Hands the next report to the line, for a program that waits for input
    // (it has read the last one); true when bytes reached it.
    bool deliver(Machine& machine);

  private:
    void showState();

    SDL_Window* window_;
    std::string title_;
    bool grabbed_ = false;
    PointerMotion motion_;
    PointerReports reports_;
};

} // namespace miravelt
