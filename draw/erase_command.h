#pragma once
#include "core/command.h"

namespace miravelt {

// The Erase command: blocks, the whole screen, or one bit plane back to black.
Next eraseCommand(Context& ctx);

} // namespace miravelt
