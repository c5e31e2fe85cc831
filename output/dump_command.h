#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Dump command: the picture printed upright or sideways, with a margin, normal or reversed.
Next dumpCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord DumpCommandRecord;

} // namespace miravelt
