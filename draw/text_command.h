#pragma once

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

// The Text command: a line of text in a stroke font, stretched to a box and
// turned by the text angle.
Next textCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord TextCommandRecord;

} // namespace miravelt
