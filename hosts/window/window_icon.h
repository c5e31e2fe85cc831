#pragma once
// The program's icon on its window: the strip's Paint icon in its eight
// colours, each art pixel 9/5 as tall as wide as on the TIPC screen, scaled
// nearest neighbour so that every art pixel stays one solid block. Free of SDL
// for the tests.

#include "core/icon_artwork.h"
#include "platform/screen_renderer.h"

#include <cstdint>
#include <vector>

namespace miravelt {

inline constexpr int PaintIconIndex = 5;
// 40 art pixels of 9:5 across 22 rows come out square (40 x 39.6): twice
// across makes every column 2 pixels wide.
inline constexpr int WindowIconSize = 80;

// size x size pixels, 0xAARRGGBB, row by row.
inline std::vector<uint32_t> iconPixels(const IconArt& art, int size) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < size; ++y) {
        const auto& row = art[static_cast<std::size_t>((2 * y + 1) * IconHeight / (2 * size))];
        for (int x = 0; x < size; ++x) {
            const char digit = row[static_cast<std::size_t>((2 * x + 1) * IconWidth / (2 * size))];
            pixels[static_cast<std::size_t>(y * size + x)] =
                colorRgb(digit >= '0' && digit <= '7' ? digit - '0' : 0);
        }
    }
    return pixels;
}

} // namespace miravelt
