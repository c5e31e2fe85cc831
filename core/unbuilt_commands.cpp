#include "core/unbuilt_commands.h"

namespace miravelt {

Next eraseCommand(Context&) { return Next::mainLoop(); }
Next textCommand(Context&) { return Next::mainLoop(); }
Next fileCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
