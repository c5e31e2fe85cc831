#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Lines command.
Next linesCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord LinesCommandRecord;

} // namespace miravelt
