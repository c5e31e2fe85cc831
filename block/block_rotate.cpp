#include "block/block_rotate.h"

#include "display/block_span.h"

#include <cstring>

namespace miravelt {

namespace {

uint16_t masked(uint16_t word, uint16_t mask) { return static_cast<uint16_t>(word & mask); }
uint16_t merged(uint16_t keep, uint16_t take, uint16_t mask) {
    return static_cast<uint16_t>((keep & ~mask) | (take & mask));
}

// Pixel x0 + i takes pixel x0 + i + 1, and x1 takes x0.
void scrollRowLeft(uint8_t* d, const BlockSpan& s) {
    const uint16_t first = loadPlaneWord(d);
    const uint16_t wrapped = (first & s.leftBit) ? s.rightBit : 0;
    if (s.words == 1) {
        const uint16_t shifted = masked(static_cast<uint16_t>(first << 1), s.leftMask & ~s.rightBit);
        storePlaneWord(d, static_cast<uint16_t>((first & ~s.leftMask) | shifted | wrapped));
        return;
    }
    storePlaneWord(d, static_cast<uint16_t>(merged(first, static_cast<uint16_t>(first << 1), s.leftMask) |
                                            (loadPlaneWord(d + 2) >> 15)));
    // Each word takes the top bit of the word after it, which is still as it was.
    for (int i = 1; i < s.words - 1; ++i)
        storePlaneWord(d + 2 * i, static_cast<uint16_t>((loadPlaneWord(d + 2 * i) << 1) |
                                                        (loadPlaneWord(d + 2 * i + 2) >> 15)));
    uint8_t* lastWord = d + 2 * (s.words - 1);
    const uint16_t last = loadPlaneWord(lastWord);
    const uint16_t shifted = masked(static_cast<uint16_t>(last << 1), s.rightMask & ~s.rightBit);
    storePlaneWord(lastWord, static_cast<uint16_t>((last & ~s.rightMask) | shifted | wrapped));
}

// The mirror image: pixel x0 + i + 1 takes pixel x0 + i, and x0 takes x1.
// From the right, each word taking bit 0 of the word before it, which is
// still as it was.
void scrollRowRight(uint8_t* d, const BlockSpan& s) {
    uint8_t* lastWord = d + 2 * (s.words - 1);
    const uint16_t last = loadPlaneWord(lastWord);
    const uint16_t wrapped = (last & s.rightBit) ? s.leftBit : 0;
    if (s.words > 1) {
        storePlaneWord(lastWord,
                       static_cast<uint16_t>(merged(last, static_cast<uint16_t>(last >> 1), s.rightMask) |
                                             (loadPlaneWord(lastWord - 2) << 15)));
        int i = s.words - 2;
        // Eight words at a time, all read before any is written, so that the
        // compiler can keep them in one vector register.
        for (; i >= 8; i -= 8) {
            uint8_t* run = d + 2 * (i - 7);
            uint16_t word[8], before[8];
            for (int k = 0; k < 8; ++k)
                word[k] = loadPlaneWord(run + 2 * k), before[k] = loadPlaneWord(run + 2 * k - 2);
            for (int k = 0; k < 8; ++k)
                storePlaneWord(run + 2 * k, static_cast<uint16_t>((word[k] >> 1) | (before[k] << 15)));
        }
        for (; i >= 1; --i)
            storePlaneWord(d + 2 * i, static_cast<uint16_t>((loadPlaneWord(d + 2 * i) >> 1) |
                                                            (loadPlaneWord(d + 2 * i - 2) << 15)));
    }
    const uint16_t first = loadPlaneWord(d);
    const uint16_t shifted = masked(static_cast<uint16_t>(first >> 1), s.leftMask & ~s.leftBit);
    storePlaneWord(d, static_cast<uint16_t>((first & ~s.leftMask) | shifted | wrapped));
}

// One column of a block's rows, each row taking the masked bits of the row
// `step` bytes on; the last row takes what the first row held. Kept in a
// register, nothing else is needed.
void scrollColumn(uint8_t* first, int rows, int step, uint16_t mask) {
    const uint16_t kept = masked(loadPlaneWord(first), mask);
    uint8_t* p = first;
    for (int j = 0; j < rows - 1; ++j, p += step)
        storePlaneWord(p, merged(loadPlaneWord(p), loadPlaneWord(p + step), mask));
    storePlaneWord(p, merged(loadPlaneWord(p), kept, mask));
}

// The same for whole words, eight bytes at a time: their bytes move unchanged.
template <typename Chunk> void scrollWholeColumn(uint8_t* first, int rows, int step) {
    Chunk kept, v;
    std::memcpy(&kept, first, sizeof kept);
    uint8_t* p = first;
    for (int j = 0; j < rows - 1; ++j, p += step) {
        std::memcpy(&v, p + step, sizeof v);
        std::memcpy(p, &v, sizeof v);
    }
    std::memcpy(p, &kept, sizeof kept);
}

// Up (step one row down) or Down (step one row up) from the row at `start`.
void scrollRows(uint8_t* start, const BlockSpan& s, int step) {
    scrollColumn(start, s.height(), step, s.leftMask);
    if (s.words == 1) return;
    int byte = 2;
    const int lastWordByte = 2 * (s.words - 1);
    for (; byte + 8 <= lastWordByte; byte += 8) scrollWholeColumn<uint64_t>(start + byte, s.height(), step);
    for (; byte < lastWordByte; byte += 2) scrollWholeColumn<uint16_t>(start + byte, s.height(), step);
    scrollColumn(start + lastWordByte, s.height(), step, s.rightMask);
}

} // namespace

bool scrollBlock(DisplayMemory& display, const BlockRect& rect, ScrollDirection direction) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    for (Plane p : AllPlanes) {
        uint8_t* plane = display.planeBytes(p).data();
        switch (direction) {
        case ScrollDirection::Left:
            for (int y = s.y0; y <= s.y1; ++y) scrollRowLeft(plane + s.rowOffset(y), s);
            break;
        case ScrollDirection::Right:
            for (int y = s.y0; y <= s.y1; ++y) scrollRowRight(plane + s.rowOffset(y), s);
            break;
        case ScrollDirection::Up:
            scrollRows(plane + s.rowOffset(s.y0), s, RowBytes);
            break;
        case ScrollDirection::Down:
            scrollRows(plane + s.rowOffset(s.y1), s, -RowBytes);
            break;
        }
    }
    return true;
}

bool rotateClockwiseWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel) {
    std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const int n = span->height();
    if (span->x0 + n - 1 >= CanvasWidth) return false;
    if (n == 1) return true;
    for (Plane p : AllPlanes) turnPlaneClockwise(display.planeBytes(p).data(), *span, kernel);
    return true;
}

} // namespace miravelt
