#pragma once
// Mirroring a block left to right or top to bottom, in place in the three planes.

#include "display/block_rect.h"
#include "platform/video/display_memory.h"

namespace miravelt {

// Columns x0 + i and x1 - i change places; a middle column stays. False
// (nothing done) when the block does not lie on the Canvas.
bool mirrorHorizontal(DisplayMemory& display, const BlockRect& rect);

// Rows y0 + j and y1 - j change places; a middle row stays.
bool mirrorVertical(DisplayMemory& display, const BlockRect& rect);

} // namespace miravelt
