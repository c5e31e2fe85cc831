#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Help command: fourteen pages from the help file, chosen from two menus.
Next helpCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord HelpCommandRecord;

} // namespace miravelt
