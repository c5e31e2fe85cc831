#pragma once
// Transpose of the Block menu: the horizontal and vertical mirrors.

#include "block/block_placement.h"

namespace miravelt {

ItemEnd blockTranspose(Context& ctx);

} // namespace miravelt
