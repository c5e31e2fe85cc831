#pragma once
// Mirroring a block left to right or top to bottom, in place in the three planes.

#include "block/word_kernels.h"
#include "display/block_rect.h"
#include "platform/video/display_memory.h"

namespace miravelt {

// Columns x0 + i and x1 - i change places; a middle column stays. False
// (nothing done) when the block does not lie on the Canvas.
bool mirrorHorizontalWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel);
// With the fastest kernel.
inline bool mirrorHorizontal(DisplayMemory& display, const BlockRect& rect) {
    return mirrorHorizontalWith(display, rect, fastestWordKernel());
}

// Rows y0 + j and y1 - j change places; a middle row stays.
bool mirrorVertical(DisplayMemory& display, const BlockRect& rect);

} // namespace miravelt
