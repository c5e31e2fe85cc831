#pragma once
// Copy and Move of the Block menu: a source block captured into the
// BlockBuffer, then pasted at a destination of the same size.

#include "block/block_placement.h"

namespace miravelt {

// Stamps the captured block at destination after destination until Esc.
ItemEnd blockCopy(Context& ctx);
// Moves the block, clearing its old place to black, then asks for a source again.
ItemEnd blockMove(Context& ctx);

} // namespace miravelt
