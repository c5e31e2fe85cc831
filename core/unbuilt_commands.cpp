#include "core/unbuilt_commands.h"

namespace miravelt {

Next systemCommand(Context&) { return Next::mainLoop(); }
Next textCommand(Context&) { return Next::mainLoop(); }
Next zoomCommand(Context&) { return Next::mainLoop(); }
Next fileCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
