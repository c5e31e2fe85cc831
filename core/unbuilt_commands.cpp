/*
 * Sends the Text command straight back to the main loop, its context unused.
 */
#include "core/unbuilt_commands.h"

namespace miravelt {

Next textCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
