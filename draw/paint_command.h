#pragma once
#include "core/command.h"

namespace miravelt {

// The Paint command.
Next paintCommand(Context& ctx);

} // namespace miravelt
