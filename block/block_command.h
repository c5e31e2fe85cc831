#pragma once
#include "core/command.h"

namespace miravelt {

// The Block command.
Next blockCommand(Context& ctx);

} // namespace miravelt
