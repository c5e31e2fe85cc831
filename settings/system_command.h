#pragma once
// The System command: coordinates on the status row, the ALT cursor steps,
// the mouse's port and brush, and undo on or off. It changes no pixel.

#include "core/command.h"

namespace miravelt {

Next systemCommand(Context& ctx);

} // namespace miravelt
