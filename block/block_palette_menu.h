#pragma once
// Palette of the Block menu: one colour inside a block replaced by the current colour.

#include "block/block_placement.h"

namespace miravelt {

ItemEnd blockPalette(Context& ctx);

} // namespace miravelt
