#pragma once
#include "core/command.h"

namespace miravelt {

// The Lines command.
Next linesCommand(Context& ctx);

} // namespace miravelt
