#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Erase command: blocks, the whole screen, or one bit plane back to black.
Next eraseCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord EraseCommandRecord;

} // namespace miravelt
