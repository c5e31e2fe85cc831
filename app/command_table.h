#pragma once
#include "core/command.h"

namespace miravelt {

// The handler of a command, System to Quit.
CommandHandler commandHandler(CommandIndex command);

} // namespace miravelt
