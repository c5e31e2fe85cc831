#pragma once
// Doubling the lower-right quarter of a block over the whole block, and
// halving the whole block into that quarter, in place in the three planes.
// The block is 2a x 2b pixels; an odd width or height leaves its first
// column or row out.

#include "block/word_kernels.h"
#include "display/block_rect.h"
#include "platform/video/display_memory.h"

namespace miravelt {

// Each pixel of the a x b lower-right quarter becomes a 2 x 2 square. False
// (nothing done) when the block does not lie on the Canvas.
bool enlargeBlockWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel);
// With the fastest kernel.
inline bool enlargeBlock(DisplayMemory& display, const BlockRect& rect) {
    return enlargeBlockWith(display, rect, fastestWordKernel());
}

// Each 2 x 2 group becomes one pixel of the lower-right quarter, its colour
// the OR of the group's colours; the rest of the block becomes black.
bool shrinkBlockWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel);
// With the fastest kernel.
inline bool shrinkBlock(DisplayMemory& display, const BlockRect& rect) {
    return shrinkBlockWith(display, rect, fastestWordKernel());
}

} // namespace miravelt
