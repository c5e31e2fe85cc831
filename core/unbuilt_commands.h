#pragma once
// Commands that are not built yet: choosing one does nothing.

#include "core/command.h"

namespace miravelt {

Next textCommand(Context& ctx);

} // namespace miravelt
