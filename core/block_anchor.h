#pragma once
// How a block to capture is placed: its first anchor, the size rule of a
// source block, and the end of the placing. The Block command, the block
// files and the Grid command's rectangles share them.

namespace miravelt {

struct Context;

// The first anchor of an operation: an 18 x 10 block with the cursor at its
// top-right corner, shown as the cursor outline.
void placeBlockFirstAnchor(Context& ctx);

// Keeps a source block within 273 x 150 pixels (18 words, 150 rows,
// whatever the left edge's bit) by dragging the anchor.
void keepSourceSize(Context& ctx);

// The block placed or given up: no outline, no anchor, no point callback.
void endBlockPlacement(Context& ctx);

} // namespace miravelt
