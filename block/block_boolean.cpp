/*
 * Changes colours inside a rectangle without taking single pixels apart. Both operations turn the
 * rectangle into a span of 16-bit plane words with a mask for each end of a row, and give up
 * before writing anything if there is no span. combineBlock can treat each plane by itself, while
 * replaceColor must see the words of all three planes together, because a pixel matches only if
 * all its bits do.
 */
#include "block/block_boolean.h"

#include "display/block_span.h"

#include <cstring>

namespace miravelt {

namespace {

// The plane's number is the place of its bit in the colour: colour 5 gives 1, 0 and 1 for planes
// 0, 1 and 2.
bool planeBitOf(uint8_t color, Plane p) { return (color >> static_cast<int>(p)) & 1; }

// The words between a row's edge words are whole, so they can be worked on
// byte by byte, whatever the order of the bytes in a word.
template <typename EdgeWord, typename MiddleBytes>
void forEachRow(uint8_t* plane, const BlockSpan& s, EdgeWord edge, MiddleBytes middle) {
    for (int y = s.y0; y <= s.y1; ++y) {
        uint8_t* d = plane + s.rowOffset(y);
        edge(d, s.leftMask);
        // Here the left mask has to carry both edges. Going on would change the same word a second
        // time, which under Xor could undo the first change.
        if (s.words == 1) continue;
        // With 5 words the left edge is bytes 0 and 1, the middle is 6 bytes from byte 2, and the
        // right edge starts at byte 8. With 2 words the middle is 0 bytes long.
        middle(d + 2, 2 * (s.words - 2));
        edge(d + 2 * (s.words - 1), s.rightMask);
    }
}

} // namespace

bool combineBlock(DisplayMemory& display, const BlockRect& rect, BooleanOp op, uint8_t color) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    // With colour 5, And clears only plane 1, while Or and Xor work only on planes 0 and 2.
    for (Plane p : AllPlanes) {
        const bool bit = planeBitOf(color, p);
        uint8_t* plane = display.planeBytes(p).data();
        // A plane whose bit leaves it as it is under the operation is not touched at all.
        switch (op) {
        case BooleanOp::And:
            if (bit) break;
            forEachRow(
                plane, *span,
                [](uint8_t* w, uint16_t m) {
                    storePlaneWord(w, static_cast<uint16_t>(loadPlaneWord(w) & ~m));
                },
                [](uint8_t* b, int n) { std::memset(b, 0x00, static_cast<std::size_t>(n)); });
            break;
        case BooleanOp::Or:
            if (!bit) break;
            forEachRow(
                plane, *span,
                [](uint8_t* w, uint16_t m) {
                    storePlaneWord(w, static_cast<uint16_t>(loadPlaneWord(w) | m));
                },
                [](uint8_t* b, int n) { std::memset(b, 0xFF, static_cast<std::size_t>(n)); });
            break;
        case BooleanOp::Xor:
            if (!bit) break;
            forEachRow(
                plane, *span,
                [](uint8_t* w, uint16_t m) {
                    storePlaneWord(w, static_cast<uint16_t>(loadPlaneWord(w) ^ m));
                },
                [](uint8_t* b, int n) {
                    for (int i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(~b[i]);
                });
            break;
        }
    }
    return true;
}

bool replaceColor(DisplayMemory& display, const BlockRect& rect, uint8_t target, uint8_t color) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    const BlockSpan& s = *span;
    uint8_t* blue = display.planeBytes(Plane::Blue).data();
    uint8_t* red = display.planeBytes(Plane::Red).data();
    uint8_t* green = display.planeBytes(Plane::Green).data();
    // A plane's word inverted where the target has its bit: then a pixel
    // whose bit differs from the target's shows as 1.
    auto inversionOf = [target](Plane p) -> uint16_t { return planeBitOf(target, p) ? 0xFFFF : 0; };
    const uint16_t invertBlue = inversionOf(Plane::Blue), invertRed = inversionOf(Plane::Red),
                   invertGreen = inversionOf(Plane::Green);
    const bool setBlue = planeBitOf(color, Plane::Blue), setRed = planeBitOf(color, Plane::Red),
               setGreen = planeBitOf(color, Plane::Green);
    auto recolour = [&](uint16_t& b, uint16_t& r, uint16_t& g, uint16_t mask) {
        // The OR gathers a 1 from each plane that differs, so its complement marks the matching
        // pixels. If the target has only the blue bit, a pixel with blue alone gives 0, 0, 0 and
        // matches; one with blue and red gives 0, 1, 0 and does not.
        const uint16_t match =
            static_cast<uint16_t>(~((b ^ invertBlue) | (r ^ invertRed) | (g ^ invertGreen)) & mask);
        // The match is settled before the first word changes, so the new blue bits cannot disturb
        // the test of the other planes.
        b = setBlue ? static_cast<uint16_t>(b | match) : static_cast<uint16_t>(b & ~match);
        r = setRed ? static_cast<uint16_t>(r | match) : static_cast<uint16_t>(r & ~match);
        g = setGreen ? static_cast<uint16_t>(g | match) : static_cast<uint16_t>(g & ~match);
    };
    auto word = [&](int offset, uint16_t mask) {
        uint16_t b = loadPlaneWord(blue + offset), r = loadPlaneWord(red + offset),
                 g = loadPlaneWord(green + offset);
        recolour(b, r, g, mask);
        storePlaneWord(blue + offset, b);
        storePlaneWord(red + offset, r);
        storePlaneWord(green + offset, g);
    };
    for (int y = s.y0; y <= s.y1; ++y) {
        const int first = s.rowOffset(y);
        word(first, s.leftMask);
        if (s.words == 1) continue;
        for (int i = 1; i < s.words - 1; ++i) word(first + 2 * i, 0xFFFF);
        word(first + 2 * (s.words - 1), s.rightMask);
    }
    return true;
}

} // namespace miravelt
