#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Block command.
Next blockCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord BlockCommandRecord;

} // namespace miravelt
