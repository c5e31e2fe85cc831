#include "display/pixel.h"

#include <array>

namespace miravelt {

uint8_t pixelColor(const DisplayMemory& display, int x, int y) {
    const PixelAddress a = pixelAddress(x, y);
    uint8_t color = 0;
    for (int p = 0; p < 3; ++p)
        if (display.readWord(static_cast<Plane>(p), a.offset) & a.mask())
            color |= static_cast<uint8_t>(1 << p);
    return color;
}

void setMaskedColor(DisplayMemory& display, int offset, uint16_t mask, uint8_t color) {
    for (int p = 0; p < 3; ++p) {
        if (color & (1 << p))
            display.orWord(static_cast<Plane>(p), offset, mask);
        else
            display.andWord(static_cast<Plane>(p), offset, static_cast<uint16_t>(~mask));
    }
}

void setPixel(DisplayMemory& display, int x, int y, uint8_t color) {
    const PixelAddress a = pixelAddress(x, y);
    setMaskedColor(display, a.offset, a.mask(), color);
}

void xorAllPlanes(DisplayMemory& display, int offset, uint16_t mask) {
    for (Plane p : AllPlanes) display.xorMarkWord(p, offset, mask);
}

uint8_t colorUnderCursor(const DisplayMemory& display, Point c) {
    if (static_cast<uint16_t>(c.y) > 299 || static_cast<uint16_t>(c.x) > 719) return 0xFF;
    return pixelColor(display, c.x, c.y);
}

namespace {

// Rows y - 3 to y + 3 of the crosshair; bit 7 is the cursor's own column and
// bit b stands for column x + 7 - b. The pixel itself and its neighbours stay
// untouched so that its true colour always shows.
constexpr std::array<uint16_t, 7> CursorShape = {0x0080, 0x0080, 0x0000, 0x0E38, 0x0000, 0x0080, 0x0080};

// The XOR cursor never touches a word at 27,600 or beyond: that is the strip
// save area, and negative offsets (rows above the Canvas) wrap past it too.
void xorCursorWord(DisplayMemory& display, int offset, uint16_t bits) {
    if (bits == 0 || static_cast<uint16_t>(offset) >= StripSaveOffset || offset < 0) return;
    xorAllPlanes(display, offset, bits);
}

} // namespace

void toggleCrosshair(DisplayMemory& display, Point c) {
    const PixelAddress a = pixelAddress(c.x, c.y);
    int offset = a.offset - 3 * RowBytes;
    for (uint16_t row : CursorShape) {
        if (a.bit <= 8) {
            xorCursorWord(display, offset, static_cast<uint16_t>(row << (8 - a.bit)));
            if (c.x >= 16) xorCursorWord(display, offset - 2, static_cast<uint16_t>(row >> (8 + a.bit)));
        } else {
            xorCursorWord(display, offset, static_cast<uint16_t>(row >> (a.bit - 8)));
            if (c.x <= 703) xorCursorWord(display, offset + 2, static_cast<uint16_t>(row << (24 - a.bit)));
        }
        offset += RowBytes;
    }
}

} // namespace miravelt
