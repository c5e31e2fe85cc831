#pragma once
// Pixel addressing, the colour under the cursor, and the XOR cursor.

#include "display/geometry.h"
#include "platform/video/display_memory.h"

#include <cstdint>

namespace miravelt {

struct PixelAddress {
    int offset; // byte offset of the word in every plane (may be outside the Canvas)
    int bit;    // 0 to 15, counted from the left of the word
    uint16_t mask() const { return static_cast<uint16_t>(0x8000u >> bit); }
};

constexpr PixelAddress pixelAddress(int x, int y) { return {RowBytes * y + 2 * (x >> 4), x & 15}; }

// Colour number 0 to 7 of a pixel on the Canvas.
uint8_t pixelColor(const DisplayMemory& display, int x, int y);
// Sets one pixel to a colour, plane by plane.
void setPixel(DisplayMemory& display, int x, int y, uint8_t color);
// XORs a mask into the word at an offset in all three planes: for the XOR
// marks (the cursor, an outline), taken away again by the same call, so no
// change of the picture.
void xorAllPlanes(DisplayMemory& display, int offset, uint16_t mask);
// Sets the masked bits of the word at an offset to a colour, plane by plane.
void setMaskedColor(DisplayMemory& display, int offset, uint16_t mask, uint8_t color);

// FFh when the cursor is off the Canvas.
uint8_t colorUnderCursor(const DisplayMemory& display, Point cursor);
// The crosshair by XOR into all planes; it never reaches the strip save area.
void toggleCrosshair(DisplayMemory& display, Point cursor);

} // namespace miravelt
