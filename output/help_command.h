#pragma once
#include "core/command.h"

namespace miravelt {

// The Help command: fourteen pages from the help file, chosen from two menus.
Next helpCommand(Context& ctx);

} // namespace miravelt
