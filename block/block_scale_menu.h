#pragma once
// Scale of the Block menu: Enlarge and Shrink on a block of even size.

#include "block/block_placement.h"

namespace miravelt {

ItemEnd blockScale(Context& ctx);

} // namespace miravelt
