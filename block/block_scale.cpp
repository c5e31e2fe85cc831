#include "block/block_scale.h"

#include "display/block_span.h"

namespace miravelt {

namespace {

bool bitAt(const uint8_t* plane, const PixelStep& at) {
    return (loadPlaneWord(plane + at.offset) & at.mask) != 0;
}

// Sets or clears the masked pixels of a word and of the word below it.
void putBits(uint8_t* plane, int offset, uint16_t mask, bool on) {
    for (uint8_t* w : {plane + offset, plane + offset + RowBytes}) {
        const uint16_t v = loadPlaneWord(w);
        storePlaneWord(w, static_cast<uint16_t>(on ? v | mask : v & ~mask));
    }
}

// Reads the masked pixels of a word and of the word above it, and clears them:
// whether any was set.
bool takeBits(uint8_t* plane, int offset, uint16_t mask) {
    uint16_t any = 0;
    for (uint8_t* w : {plane + offset, plane + offset - RowBytes}) {
        const uint16_t v = loadPlaneWord(w);
        storePlaneWord(w, static_cast<uint16_t>(v & ~mask));
        any = static_cast<uint16_t>(any | (v & mask));
    }
    return any != 0;
}

} // namespace

bool enlargeBlock(DisplayMemory& display, const BlockRect& rect) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    const int a = s.width() / 2, b = s.height() / 2;
    const PlaneBytes planes(display);
    // Rows from the top and pixels from the left: a pixel written is never
    // one still to be read.
    PixelStep sourceRow = PixelStep::at(s.x1 - a + 1, s.y1 - b + 1);
    PixelStep targetRow = PixelStep::at(s.x1 - 2 * a + 1, s.y1 - 2 * b + 1);
    for (int r = 0; r < b; ++r) {
        PixelStep source = sourceRow, target = targetRow;
        for (int c = 0; c < a; ++c) {
            PixelStep second = target;
            second.right();
            // The two columns of the square share a word but at a word's end.
            const bool oneWord = second.offset == target.offset;
            for (uint8_t* plane : planes) {
                const bool on = bitAt(plane, source);
                if (oneWord) {
                    putBits(plane, target.offset, target.mask | second.mask, on);
                    continue;
                }
                putBits(plane, target.offset, target.mask, on);
                putBits(plane, second.offset, second.mask, on);
            }
            source.right();
            target = second;
            target.right();
        }
        sourceRow.down();
        targetRow.down();
        targetRow.down();
    }
    return true;
}

bool shrinkBlock(DisplayMemory& display, const BlockRect& rect) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    const int a = s.width() / 2, b = s.height() / 2;
    const PlaneBytes planes(display);
    // Rows from the bottom and pixels from the right: every pixel is read and
    // cleared once, and each target pixel is cleared before its group's
    // result goes into it.
    PixelStep sourceRow = PixelStep::at(s.x1, s.y1), targetRow = sourceRow;
    for (int r = 0; r < b; ++r) {
        PixelStep source = sourceRow, target = targetRow;
        for (int c = 0; c < a; ++c) {
            PixelStep second = source;
            second.left();
            // The group's two columns share a word but at a word's end.
            const bool oneWord = second.offset == source.offset;
            for (uint8_t* plane : planes) {
                // Both columns are taken, whatever the first held.
                bool on = takeBits(plane, source.offset, oneWord ? source.mask | second.mask : source.mask);
                if (!oneWord) on = takeBits(plane, second.offset, second.mask) || on;
                const uint16_t w = loadPlaneWord(plane + target.offset);
                storePlaneWord(plane + target.offset, static_cast<uint16_t>(w | (on ? target.mask : 0)));
            }
            source = second;
            source.left();
            target.left();
        }
        sourceRow.up();
        sourceRow.up();
        targetRow.up();
    }
    return true;
}

} // namespace miravelt
