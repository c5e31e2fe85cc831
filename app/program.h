#pragma once
// The program from start-up to Quit, on a machine that a host has set up.

#include "platform/machine.h"

#include <string>

namespace miravelt {

class PictureHistory;

// Settings the command line gives for the start, as if chosen in the System
// menu as soon as the banner has gone.
struct ProgramStart {
    uint16_t mousePort = 0; // 0: no mouse until the System command installs one
    bool undo = false;
    // The last picture name, when a picture was opened from the command line.
    std::string pictureName;
    // The picture's history the host keeps, or none.
    PictureHistory* history = nullptr;
};

// Runs start-up, the main loop and the end of the program; gives the exit status.
int runProgram(Machine& machine, const ProgramStart& start = {});

} // namespace miravelt
