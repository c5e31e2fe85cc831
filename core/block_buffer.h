#pragma once
// The block image in the BlockBuffer: capturing the current BlockRect into it,
// pasting it into the current BlockRect, and filling a BlockRect with a colour.
// All three work a plane word at a time with the rectangle's edge masks.

#include <cstdint>

namespace miravelt {

struct Context;
struct BlockRect;

// Copies the current BlockRect, left-aligned, into the three plane images and
// sets BlockBufferWords. Refuses (false, nothing done) a block wider than 18
// words or higher than 150 rows, one outside the drawable area, or a buffer
// that was never allocated.
bool captureBlock(Context& ctx);

// Writes the buffer image into the current BlockRect, every pixel of it and
// none outside. Refuses (false, nothing done) a destination outside the
// drawable area or one the image in the buffer cannot cover.
bool pasteBlock(Context& ctx);

// Sets every pixel of the current BlockRect to a colour (bit 0 blue, bit 1
// red, bit 2 green). Rows outside the drawable area are left alone.
void fillBlock(Context& ctx, uint8_t color);

} // namespace miravelt
