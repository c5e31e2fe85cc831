#include "draw/paint_command.h"

namespace miravelt {

// Not built yet: choosing it does nothing.
Next paintCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
