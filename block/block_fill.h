#pragma once
// Fill of the Block menu: blocks filled with the current colour.

#include "block/block_placement.h"

namespace miravelt {

ItemEnd blockFill(Context& ctx);

} // namespace miravelt
