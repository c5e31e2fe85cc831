#include "settings/grid_command.h"

namespace miravelt {

// Not built yet: choosing it does nothing.
Next gridCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
