#pragma once
#include "core/command.h"

namespace miravelt {

// "Quit:  Yes  No"; Yes ends the program with the picture left on the screen.
Next quitCommand(Context& ctx);

// The steps of leaving the program: no temporary grid, no strip, no mouse,
// an empty text screen with its cursor back.
void endProgram(Context& ctx);

} // namespace miravelt
