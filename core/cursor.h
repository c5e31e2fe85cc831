#pragma once
// The cursor and the block between anchor and cursor, as the commands see
// them: over the current drawable rows, results kept in the context.

#include <cstdint>

namespace miravelt {

struct Context;

// Fills in ctx.blockRect from the anchor, the cursor and the drawable rows.
void normaliseBlock(Context& ctx);
// normaliseBlock, then the outline of the block by XOR.
void toggleBlockOutline(Context& ctx);
// The block outline while a block is being placed on the drawing area, else the crosshair.
void toggleCursor(Context& ctx);
// FFh when the cursor is off the Canvas.
uint8_t colorUnderCursor(const Context& ctx);

} // namespace miravelt
