#pragma once
// Combining the pixels of a block with a colour, and replacing one colour
// inside a block, a plane word at a time with the block's edge masks.

#include "display/block_rect.h"
#include "platform/video/display_memory.h"

#include <cstdint>

namespace miravelt {

enum class BooleanOp : uint8_t { And, Or, Xor };

// Each pixel's colour becomes its colour AND, OR or XOR the colour; only the
// planes the colour requires are touched. False (nothing done) when the
// rectangle does not lie on the Canvas.
bool combineBlock(DisplayMemory& display, const BlockRect& rect, BooleanOp op, uint8_t color);

// Every pixel of the target colour becomes the colour; the three plane words
// are each read once and written once.
bool replaceColor(DisplayMemory& display, const BlockRect& rect, uint8_t target, uint8_t color);

} // namespace miravelt
