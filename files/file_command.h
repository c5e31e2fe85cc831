#pragma once
// The File command: pictures, blocks and fill patterns loaded, saved, listed
// and removed, and the drive and directory changed.

#include "core/command.h"

namespace miravelt {

Next fileCommand(Context& ctx);

} // namespace miravelt
