#include "draw/conics_command.h"

namespace miravelt {

// Not built yet: choosing it does nothing.
Next conicsCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
