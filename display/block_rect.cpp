/*
 * Turns two corners into word offsets, edge masks and a size, then draws the outline from those
 * fields alone. Because the outline is an XOR, a second call with the same rectangle restores the
 * picture. Only the anchor is clipped; the cursor is used as it comes.
 */
#include "display/block_rect.h"

#include "display/pixel.h"

#include <algorithm>

namespace miravelt {

BlockRectState normaliseBlock(Point anchor, Point cursor, RowRange rows) {
    BlockRectState b;
    b.blockInBounds = 1;
    // A clipped anchor still yields a filled rectangle; only blockInBounds tells the caller.
    auto clip = [&](int16_t& v, int low, int high) {
        if (v < low) {
            v = static_cast<int16_t>(low);
            b.blockInBounds = 0;
        } else if (v > high) {
            v = static_cast<int16_t>(high);
            b.blockInBounds = 0;
        }
    };
    clip(anchor.y, rows.first, rows.last);
    clip(anchor.x, 0, 719);

    const int left = std::min(cursor.x, anchor.x), right = std::max(cursor.x, anchor.x);
    const int top = std::min(cursor.y, anchor.y), bottom = std::max(cursor.y, anchor.y);
    BlockRect& r = b.rect;
    r.heightRows = static_cast<uint16_t>(bottom - top + 1);
    const PixelAddress l = pixelAddress(left, top);
    r.topLeftOffset = static_cast<uint16_t>(l.offset);
    // For columns 19 to 40, leftMask is 1FFFh, rightMask FF80h and widthWords 2.
    r.leftMask = static_cast<uint16_t>(0xFFFFu >> l.bit);
    r.leftBit = static_cast<uint16_t>(0x8000u >> l.bit);
    r.leftBitAlone = r.leftBit;
    const PixelAddress rt = pixelAddress(right, top);
    r.topRightOffset = static_cast<uint16_t>(rt.offset);
    r.rightBit = static_cast<uint16_t>(0x8000u >> rt.bit);
    r.rightMask = static_cast<uint16_t>(0xFFFFu << (15 - rt.bit));
    r.widthWords = static_cast<uint16_t>((r.topRightOffset - r.topLeftOffset) / 2 + 1);
    // Both edges share a word: columns 3 to 10 give leftMask 1FE0h and leftBit 1020h, while
    // leftBitAlone stays 1000h.
    if (r.widthWords == 1) {
        r.leftMask &= r.rightMask;
        r.leftBit |= r.rightBit;
    }
    return b;
}

namespace {
// The rules of Scale and Clockwise may move the cursor corner past column
// 719; the outline stops at the Canvas's last word instead of running on into
// the next row.
constexpr int CanvasRowBytes = CanvasWidth / 8;
// Whether word w of the block's rows lies within the Canvas columns.
bool wordOnCanvas(const BlockRect& r, int w) { return r.topLeftOffset % RowBytes + 2 * w < CanvasRowBytes; }

void xorOutlineRow(DisplayMemory& display, const BlockRect& r, int rowOffset) {
    xorAllPlanes(display, rowOffset, r.leftMask);
    // leftMask already holds both edges here; a second XOR would cancel pixels.
    if (r.widthWords < 2) return;
    for (int w = 1; w < r.widthWords - 1 && wordOnCanvas(r, w); ++w)
        xorAllPlanes(display, rowOffset + 2 * w, 0xFFFF);
    if (wordOnCanvas(r, r.widthWords - 1))
        xorAllPlanes(display, rowOffset + 2 * (r.widthWords - 1), r.rightMask);
}
} // namespace

void toggleBlockOutline(DisplayMemory& display, const BlockRect& r) {
    xorOutlineRow(display, r, r.topLeftOffset);
    // The bottom row is the top row here, and drawing it again would erase it.
    if (r.heightRows == 1) return;
    const bool rightSideOnCanvas = wordOnCanvas(r, r.widthWords - 1);
    // The corner rows are left out, since their full lines already include the side pixels.
    for (int row = 1; row < r.heightRows - 1; ++row) {
        xorAllPlanes(display, r.topLeftOffset + RowBytes * row, r.leftBit);
        // In a one-word block leftBit carries the right side too, so flipping rightBit would
        // remove it.
        if (r.topRightOffset != r.topLeftOffset && rightSideOnCanvas)
            xorAllPlanes(display, r.topRightOffset + RowBytes * row, r.rightBit);
    }
    xorOutlineRow(display, r, r.topLeftOffset + RowBytes * (r.heightRows - 1));
}

} // namespace miravelt
