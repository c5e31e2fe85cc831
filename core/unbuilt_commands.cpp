#include "core/unbuilt_commands.h"

namespace miravelt {

Next fileCommand(Context&) { return Next::mainLoop(); }

} // namespace miravelt
