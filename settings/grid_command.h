#pragma once
#include "core/command.h"

namespace miravelt {

// The Grid command.
Next gridCommand(Context& ctx);

} // namespace miravelt
