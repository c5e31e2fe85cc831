#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Grid command.
Next gridCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord GridCommandRecord;

} // namespace miravelt
