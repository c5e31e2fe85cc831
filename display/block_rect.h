#pragma once
// The rectangle between the anchor and the cursor, in the word offsets and
// edge masks that word-wide plane operations need.

#include <cstdint>

namespace miravelt {

struct Context;

struct BlockRect {
    uint16_t TopLeftOffset = 0;
    uint16_t TopRightOffset = 0;
    uint16_t LeftMask = 0;
    uint16_t LeftBit = 0;
    uint16_t LeftBitAlone = 0;
    uint16_t RightMask = 0;
    uint16_t RightBit = 0;
    uint16_t WidthWords = 0;
    uint16_t HeightRows = 0;
};

struct BlockRectState {
    BlockRect rect;
    // 1 when the anchor lay inside the drawable area, 0 when it had to be clipped.
    uint8_t BlockInBounds = 1;
};

// Orders the corners, clips a copy of the anchor to the drawable rows and
// columns, and fills in ctx.block.rect and BlockInBounds.
void normaliseBlock(Context& ctx);
// normaliseBlock, then the one-pixel outline of the block by XOR into all planes.
void toggleBlockOutline(Context& ctx);

} // namespace miravelt
