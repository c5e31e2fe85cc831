#pragma once
// The System command: coordinates on the status row, the ALT cursor steps,
// the mouse's port and brush, and undo on or off. It changes no pixel.

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

Next systemCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord SystemCommandRecord;

} // namespace miravelt
