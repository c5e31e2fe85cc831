#pragma once
// The program in an SDL window: the screen shown sharply at 4:3, the host
// keyboard as TIPC keys, the host pointer as the serial mouse on port 1.
//
//   F11        full screen on and off
//   F12        the screen as miravelt-YYYYmmdd-HHMMSS.png in the screenshot folder
//   click      grabs the pointer for the mouse, while the program has one installed
//   Ctrl+Alt   lets the pointer go
//
// Closing the window, SIGTERM and SIGHUP end the run as Quit does.

#include "core/program.h"
#include "hosts/window/video_session.h"
#include "platform/machine.h"

#include <filesystem>
#include <string>

namespace miravelt {

struct WindowHostOptions {
    std::filesystem::path screenshotFolder = ".";
    bool fullScreen = false;
    std::string title = "MIRAVELT"; // with the name of an opened picture before it
    ProgramStart start{};
};

// Exit status for a run that could not open a window.
inline constexpr int NoDisplayStatus = 2;

// Runs the program on this thread in a window on the started video and gives
// its exit status, or NoDisplayStatus (with a message on standard error) when
// no window can be made there.
int runWindowHost(const VideoSession& video, Machine& machine, const WindowHostOptions& options);

} // namespace miravelt
