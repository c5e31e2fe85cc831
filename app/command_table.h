#pragma once
// The CommandTable: the strip's commands, one row each.

#include "core/command_record.h"

namespace miravelt {

// The commands the program runs, in the strip's order.
const CommandTable& programCommands();

} // namespace miravelt
