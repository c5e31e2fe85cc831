#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Paint command.
Next paintCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord PaintCommandRecord;

} // namespace miravelt
