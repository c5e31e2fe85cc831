/*
 * Turns two corners into word offsets and edge masks, then draws the rectangle's outline from
 * them. normaliseBlock fills a BlockRect, and toggleBlockOutline XORs it into the planes, so a
 * second call with the same record removes the outline. Since XOR cancels itself, one call must
 * not touch an outline pixel twice.
 */
#include "display/block_rect.h"

#include "display/pixel.h"

#include <algorithm>

namespace miravelt {

BlockRectState normaliseBlock(Point anchor, Point cursor, RowRange rows) {
    BlockRectState b;
    b.BlockInBounds = 1;
    auto clip = [&](int16_t& v, int low, int high) {
        if (v < low) {
            v = static_cast<int16_t>(low);
            b.BlockInBounds = 0;
        } else if (v > high) {
            v = static_cast<int16_t>(high);
            b.BlockInBounds = 0;
        }
    };
    // Only the anchor is clipped and can clear BlockInBounds; the cursor is taken as it comes.
    clip(anchor.y, rows.first, rows.last);
    clip(anchor.x, 0, 719);

    const int left = std::min(cursor.x, anchor.x), right = std::max(cursor.x, anchor.x);
    const int top = std::min(cursor.y, anchor.y), bottom = std::max(cursor.y, anchor.y);
    BlockRect& r = b.rect;
    r.HeightRows = static_cast<uint16_t>(bottom - top + 1);
    const PixelAddress l = pixelAddress(left, top);
    r.TopLeftOffset = static_cast<uint16_t>(l.offset);
    // For columns 20 to 40, LeftMask is 0x0FFF in the word at byte 2 of the row, RightMask is
    // 0xFF80 at byte 4, and WidthWords is 2.
    r.LeftMask = static_cast<uint16_t>(0xFFFFu >> l.bit);
    r.LeftBit = static_cast<uint16_t>(0x8000u >> l.bit);
    r.LeftBitAlone = r.LeftBit;
    const PixelAddress rt = pixelAddress(right, top);
    r.TopRightOffset = static_cast<uint16_t>(rt.offset);
    r.RightBit = static_cast<uint16_t>(0x8000u >> rt.bit);
    r.RightMask = static_cast<uint16_t>(0xFFFFu << (15 - rt.bit));
    r.WidthWords = static_cast<uint16_t>((r.TopRightOffset - r.TopLeftOffset) / 2 + 1);
    if (r.WidthWords == 1) {
        // Both edges share a word: columns 20 to 25 give LeftMask 0x0FC0 and LeftBit 0x0840, while
        // LeftBitAlone stays 0x0800.
        r.LeftMask &= r.RightMask;
        r.LeftBit |= r.RightBit;
    }
    return b;
}

namespace {
// The rules of Scale and Clockwise may move the cursor corner past column
// 719; the outline stops at the Canvas's last word instead of running on into
// the next row.
constexpr int CanvasRowBytes = CanvasWidth / 8;
// Whether word w of the block's rows lies within the Canvas columns.
bool wordOnCanvas(const BlockRect& r, int w) { return r.TopLeftOffset % RowBytes + 2 * w < CanvasRowBytes; }

void xorOutlineRow(DisplayMemory& display, const BlockRect& r, int rowOffset) {
    xorAllPlanes(display, rowOffset, r.LeftMask);
    // In a one-word block LeftMask already ends at the right edge.
    if (r.WidthWords < 2) return;
    for (int w = 1; w < r.WidthWords - 1 && wordOnCanvas(r, w); ++w)
        xorAllPlanes(display, rowOffset + 2 * w, 0xFFFF);
    if (wordOnCanvas(r, r.WidthWords - 1))
        xorAllPlanes(display, rowOffset + 2 * (r.WidthWords - 1), r.RightMask);
}
} // namespace

void toggleBlockOutline(DisplayMemory& display, const BlockRect& r) {
    xorOutlineRow(display, r, r.TopLeftOffset);
    // The bottom row is the top row here, and a second pass would erase it.
    if (r.HeightRows == 1) return;
    const bool rightSideOnCanvas = wordOnCanvas(r, r.WidthWords - 1);
    for (int row = 1; row < r.HeightRows - 1; ++row) {
        xorAllPlanes(display, r.TopLeftOffset + RowBytes * row, r.LeftBit);
        // When both sides share a word, LeftBit holds the right side too, and a second XOR would
        // clear it.
        if (r.TopRightOffset != r.TopLeftOffset && rightSideOnCanvas)
            xorAllPlanes(display, r.TopRightOffset + RowBytes * row, r.RightBit);
    }
    xorOutlineRow(display, r, r.TopLeftOffset + RowBytes * (r.HeightRows - 1));
}

} // namespace miravelt
