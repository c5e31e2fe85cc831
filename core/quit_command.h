#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// "Quit:  Yes  No"; Yes ends the program with the picture left on the screen.
Next quitCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord QuitCommandRecord;

// The steps of leaving the program: no temporary grid, no strip, no mouse,
// an empty text screen with its cursor back.
void endProgram(Context& ctx);

} // namespace miravelt
