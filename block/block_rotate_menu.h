#pragma once
// Rotate of the Block menu: Clockwise on a square, and the four scrolls.

#include "block/block_placement.h"

namespace miravelt {

ItemEnd blockRotate(Context& ctx);

} // namespace miravelt
