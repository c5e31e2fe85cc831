/*
 * Mirrors a block in place, one plane after another, once its span is known to lie on the Canvas.
 * The horizontal mirror leaves the row work to a word kernel; the vertical one exchanges whole
 * rows here and needs no kernel.
 */
#include "block/block_transpose.h"

#include "block/word_kernels.h"
#include "display/block_span.h"

#include <algorithm>

namespace miravelt {

bool mirrorHorizontalWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    for (Plane p : AllPlanes) mirrorRowsOfPlane(display.planeBytes(p).data(), *span, kernel);
    return true;
}

bool mirrorVertical(DisplayMemory& display, const BlockRect& rect) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    // Both words are read before either is written; bits outside the mask stay in their own row.
    auto swapMasked = [](uint8_t* a, uint8_t* b, uint16_t mask) {
        const uint16_t wa = loadPlaneWord(a), wb = loadPlaneWord(b);
        storePlaneWord(a, static_cast<uint16_t>((wa & ~mask) | (wb & mask)));
        storePlaneWord(b, static_cast<uint16_t>((wb & ~mask) | (wa & mask)));
    };
    for (Plane p : AllPlanes) {
        uint8_t* plane = display.planeBytes(p).data();
        // Half the height, rounded down: 5 rows give two swaps and leave row 2 alone.
        for (int j = 0; j < s.height() / 2; ++j) {
            uint8_t* top = plane + s.rowOffset(s.y0 + j);
            uint8_t* bottom = plane + s.rowOffset(s.y1 - j);
            swapMasked(top, bottom, s.leftMask);
            // With one word the left mask covers both edges, and a second swap would undo part of
            // the first.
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
