#pragma once
#include "core/command.h"

namespace miravelt {

// The Text command: a line of text in a stroke font, stretched to a box and
// turned by the text angle.
Next textCommand(Context& ctx);

} // namespace miravelt
