#pragma once
// The Zoom command: single pixels edited through a four times magnified window.

#include "core/command.h"
#include "core/command_record.h"

namespace miravelt {

Next zoomCommand(Context& ctx);
// Its key, label, icon and handler, for the CommandTable.
extern const CommandRecord ZoomCommandRecord;

} // namespace miravelt
