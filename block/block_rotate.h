#pragma once
// Turning a square block a quarter turn clockwise, and scrolling a block by
// one pixel with wrap-around, in place in the three planes.

#include "block/word_kernels.h"
#include "display/block_rect.h"
#include "platform/video/display_memory.h"

#include <cstdint>

namespace miravelt {

// The square of the block's height turns clockwise about its centre:
// pixel (x0 + i, y0 + j) goes to (x0 + n - 1 - j, y0 + i). A block one row
// high stays. False (nothing done) when the square does not lie on the Canvas.
bool rotateClockwiseWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel);
// With the fastest kernel.
inline bool rotateClockwise(DisplayMemory& display, const BlockRect& rect) {
    return rotateClockwiseWith(display, rect, fastestWordKernel());
}

enum class ScrollDirection : uint8_t { Left, Right, Up, Down };

// Every pixel moves one place; the one pushed out at an edge comes back in at
// the opposite edge. False (nothing done) when the block does not lie on the Canvas.
bool scrollBlock(DisplayMemory& display, const BlockRect& rect, ScrollDirection direction);

} // namespace miravelt
