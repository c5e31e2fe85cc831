#pragma once
#include "core/command.h"

namespace miravelt {

// The Conics command.
Next conicsCommand(Context& ctx);

} // namespace miravelt
