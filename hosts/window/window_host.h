#pragma once
// The program in an SDL window: the screen shown at 4:3, the host keyboard as
// TIPC keys, the host pointer as the serial mouse on port 1.
//
//   F11        full screen on and off
//   F12        what the window shows, as miravelt-YYYYmmdd-HHMMSS.png in the
//              screenshot folder
//   click      grabs the pointer for the mouse, while the program has one installed
//   Ctrl+Alt   lets the pointer go
//   Ctrl+Z     a step back through the picture's history; Ctrl+Shift+Z and
//              Ctrl+Y a step forward (while the program waits between commands)
//
// Closing the window, SIGTERM, SIGHUP and a lost X connection end the run as
// Quit does.

#include "hosts/common/window_options.h"
#include "hosts/window/video_session.h"
#include "platform/machine.h"

namespace miravelt {

// Exit status for a run that could not open a window.
inline constexpr int NoDisplayStatus = 2;

// Runs the program on this thread in a window on the started video and gives
// its exit status, or NoDisplayStatus (with a message on standard error) when
// no window can be made there.
int runWindowHost(VideoSession& video, Machine& machine, const WindowHostOptions& options);

} // namespace miravelt
