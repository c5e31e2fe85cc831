#include "block/block_transpose.h"

#include "display/block_span.h"

#include <algorithm>

namespace miravelt {

bool mirrorHorizontal(DisplayMemory& display, const BlockRect& rect) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    const PlaneBytes planes(display);
    const int rowsBytes = RowBytes * s.height();
    PixelStep l = PixelStep::at(s.x0, s.y0), r = PixelStep::at(s.x1, s.y0);
    // Column pair by column pair, until the left pointer is no longer left of
    // the right one; down each pair's rows the words are all different, so
    // their work overlaps.
    while (l.offset < r.offset || (l.offset == r.offset && l.mask > r.mask)) {
        for (uint8_t* plane : planes) {
            for (int row = 0; row < rowsBytes; row += RowBytes) {
                // Two pixels of different value change places by inverting
                // both; without a branch, as the picture gives no pattern to predict.
                uint8_t* lw = plane + l.offset + row;
                uint8_t* rw = plane + r.offset + row;
                const uint16_t lv = loadPlaneWord(lw);
                const bool differ = ((lv & l.mask) != 0) != ((loadPlaneWord(rw) & r.mask) != 0);
                const uint16_t flip = differ ? 0xFFFF : 0;
                storePlaneWord(lw, static_cast<uint16_t>(lv ^ (l.mask & flip)));
                // Read again: both pixels may lie in the one word.
                storePlaneWord(rw, static_cast<uint16_t>(loadPlaneWord(rw) ^ (r.mask & flip)));
            }
        }
        l.right();
        r.left();
    }
    return true;
}

bool mirrorVertical(DisplayMemory& display, const BlockRect& rect) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    auto swapMasked = [](uint8_t* a, uint8_t* b, uint16_t mask) {
        const uint16_t wa = loadPlaneWord(a), wb = loadPlaneWord(b);
        storePlaneWord(a, static_cast<uint16_t>((wa & ~mask) | (wb & mask)));
        storePlaneWord(b, static_cast<uint16_t>((wb & ~mask) | (wa & mask)));
    };
    for (Plane p : AllPlanes) {
        uint8_t* plane = display.planeBytes(p).data();
        for (int j = 0; j < s.height() / 2; ++j) {
            uint8_t* top = plane + s.rowOffset(s.y0 + j);
            uint8_t* bottom = plane + s.rowOffset(s.y1 - j);
            swapMasked(top, bottom, s.leftMask);
            if (s.words == 1) continue;
            // The whole words between the edges change places byte for byte.
            std::swap_ranges(top + 2, top + 2 * (s.words - 1), bottom + 2);
            const int last = 2 * (s.words - 1);
            swapMasked(top + last, bottom + last, s.rightMask);
        }
    }
    return true;
}

} // namespace miravelt
