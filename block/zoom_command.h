#pragma once
// The Zoom command: single pixels edited through a four times magnified window.

#include "core/command.h"

namespace miravelt {

Next zoomCommand(Context& ctx);

} // namespace miravelt
