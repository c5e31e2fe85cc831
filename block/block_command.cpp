#include "block/block_command.h"

namespace miravelt {

// Not built yet: choosing it does nothing.
Next blockCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
