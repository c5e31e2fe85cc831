#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Conics command.
Next conicsCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord ConicsCommandRecord;

} // namespace miravelt
