#pragma once
// A BlockRect as the in-place block operations walk it: its corners, where
// its rows lie in a plane, its edge masks, and a pixel position that steps
// by one column or row without computing an address.

#include "display/block_rect.h"
#include "platform/video/display_memory.h"

#include <bit>
#include <cstdint>
#include <optional>

namespace miravelt {

struct BlockSpan {
    int x0, y0, x1, y1; // corners, inclusive
    int rowByte;        // byte of the block's first word within its row
    int words;          // words each row touches
    uint16_t leftMask;  // the block's pixels in the first word (both edges when words is 1)
    uint16_t rightMask; // the block's pixels in the last word
    uint16_t leftBit;   // column x0 alone
    uint16_t rightBit;  // column x1 alone

    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    // Byte offset of the block's first word in row y.
    int rowOffset(int y) const { return y * RowBytes + rowByte; }
};

// The span of a rectangle that normaliseBlock made; nothing when its fields
// do not describe a rectangle on the Canvas (columns 0 to 719, rows 0 to 299),
// so that no operation can be led to write outside it.
inline std::optional<BlockSpan> spanOnCanvas(const BlockRect& r) {
    if (std::popcount(r.leftBitAlone) != 1 || std::popcount(r.rightBit) != 1 || r.heightRows < 1)
        return std::nullopt;
    const int row = r.topLeftOffset / RowBytes;
    const int leftByte = r.topLeftOffset % RowBytes, rightByte = r.topRightOffset - row * RowBytes;
    if (leftByte % 2 != 0 || rightByte % 2 != 0 || rightByte < leftByte || rightByte >= RowBytes)
        return std::nullopt;
    BlockSpan s{};
    s.x0 = 8 * leftByte + std::countl_zero(r.leftBitAlone);
    s.x1 = 8 * rightByte + std::countl_zero(r.rightBit);
    s.y0 = row;
    s.y1 = row + r.heightRows - 1;
    s.rowByte = leftByte;
    s.words = (rightByte - leftByte) / 2 + 1;
    if (s.words != r.widthWords || s.x1 < s.x0 || s.x1 >= CanvasWidth || s.y1 >= CanvasHeight)
        return std::nullopt;
    s.leftBit = r.leftBitAlone;
    s.rightBit = r.rightBit;
    s.rightMask = static_cast<uint16_t>(0xFFFFu << (15 - (s.x1 & 15)));
    s.leftMask = static_cast<uint16_t>(0xFFFFu >> (s.x0 & 15));
    if (s.words == 1) s.leftMask &= s.rightMask;
    return s;
}

// One pixel of a plane as a byte offset and a one-bit mask.
struct PixelStep {
    int offset;
    uint16_t mask;

    static PixelStep at(int x, int y) {
        return {y * RowBytes + 2 * (x >> 4), static_cast<uint16_t>(0x8000u >> (x & 15))};
    }
    void right() {
        mask = std::rotr(mask, 1);
        if (mask == 0x8000) offset += 2;
    }
    void left() {
        mask = std::rotl(mask, 1);
        if (mask == 0x0001) offset -= 2;
    }
    void down() { offset += RowBytes; }
    void up() { offset -= RowBytes; }
};

// The three planes' bytes, for the pixel-by-pixel operations that do each
// pixel in all three planes before stepping on: the planes' words are
// independent, so their work overlaps.
struct PlaneBytes {
    uint8_t* plane[3];
    explicit PlaneBytes(DisplayMemory& display)
        : plane{display.planeBytes(Plane::Blue).data(), display.planeBytes(Plane::Red).data(),
                display.planeBytes(Plane::Green).data()} {}
    uint8_t* const* begin() const { return plane; }
    uint8_t* const* end() const { return plane + 3; }
};

} // namespace miravelt
