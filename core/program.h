#pragma once
// The program from start-up to Quit, on a machine that a host has set up.

#include "platform/machine.h"

namespace miravelt {

// Runs start-up, the main loop and the end of the program; gives the exit status.
int runProgram(Machine& machine);

} // namespace miravelt
