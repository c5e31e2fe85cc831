#pragma once
#include "core/command.h"

namespace miravelt {

// The Dump command: the picture printed upright or sideways, with a margin, normal or reversed.
Next dumpCommand(Context& ctx);

} // namespace miravelt
