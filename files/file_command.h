#pragma once
// The File command: pictures, blocks and fill patterns loaded, saved, listed
// and removed, and the drive and directory changed.

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

Next fileCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord FileCommandRecord;

} // namespace miravelt
