#pragma once
// The three palette registers, one a gun. Each register maps the colour number
// a pixel's three planes make to that gun, a bit a colour: bit n lights the
// gun for colour n.

#include "platform/video/display_memory.h"

#include <cstdint>

namespace miravelt {

struct Palette {
    uint8_t blue;
    uint8_t red;
    uint8_t green;
};

// Each gun follows its own plane: colours 1, 3, 5, 7 have blue (AAh), 2, 3,
// 6, 7 red (CCh), 4 to 7 green (F0h).
inline constexpr Palette NormalPalette{0xAA, 0xCC, 0xF0};
// Every gun dark: the planes keep the picture while a text page is shown over it.
inline constexpr Palette BlankPalette{0x00, 0x00, 0x00};

inline void setPalette(DisplayMemory& display, Palette palette) {
    display.writePalette(PaletteGun::Blue, palette.blue);
    display.writePalette(PaletteGun::Red, palette.red);
    display.writePalette(PaletteGun::Green, palette.green);
}

} // namespace miravelt
