#pragma once
// Where a start that fails is told. Its message always goes to standard
// error; a window run started where nobody reads standard error (from the
// desktop, whose launcher gives it no terminal) shows it in a message box too,
// on the display the window would have used.

#include <string>
#include <vector>

namespace miravelt {

// What decides whether a message box is wanted, as the process finds it.
struct StartSurroundings {
    bool errorIsTerminal = true; // standard error is a terminal
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string videoDriver;     // SDL_VIDEODRIVER, the user's choice of SDL's driver
};

StartSurroundings currentStartSurroundings();

// True when standard error is no terminal and there is a display to show a box
// on: an X or Wayland display, and no SDL driver chosen that shows nothing.
bool wantsMessageBox(const StartSurroundings& surroundings);

// True unless the arguments ask for a run without a window: headless, a
// conversion, a preview, the help or the version.
bool argumentsMeanWindow(const std::vector<std::string>& args);

// The text of the box: what failed, the message with its lines folded to fit
// a box, and where else to look.
std::string failedStartBoxText(const std::string& message);

} // namespace miravelt
