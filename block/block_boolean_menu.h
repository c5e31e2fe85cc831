#pragma once
// Boolean of the Block menu: And, Or and Xor of a block with the current colour.

#include "block/block_placement.h"

namespace miravelt {

ItemEnd blockBoolean(Context& ctx);

} // namespace miravelt
