#include "draw/lines_command.h"

namespace miravelt {

// Not built yet: choosing it does nothing.
Next linesCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
