#pragma once
// The rectangle between the anchor and the cursor, in the word offsets and
// edge masks that word-wide plane operations need.

#include "display/geometry.h"
#include "display/strip_geometry.h"
#include "platform/video/display_memory.h"

#include <cstdint>

namespace miravelt {

struct BlockRect {
    uint16_t topLeftOffset = 0;
    uint16_t topRightOffset = 0;
    uint16_t leftMask = 0;
    uint16_t leftBit = 0;
    uint16_t leftBitAlone = 0;
    uint16_t rightMask = 0;
    uint16_t rightBit = 0;
    uint16_t widthWords = 0;
    uint16_t heightRows = 0;
};

struct BlockRectState {
    BlockRect rect;
    // 1 when the anchor lay inside the drawable area, 0 when it had to be clipped.
    uint8_t blockInBounds = 1;
};

// Orders the corners and clips a copy of the anchor to the drawable rows and
// columns; the anchor itself stays where it is.
BlockRectState normaliseBlock(Point anchor, Point cursor, RowRange drawableRows);
// The one-pixel outline of the block by XOR into all planes.
void toggleBlockOutline(DisplayMemory& display, const BlockRect& rect);

} // namespace miravelt
