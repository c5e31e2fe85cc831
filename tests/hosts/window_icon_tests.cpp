#include "hosts/window/window_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace miravelt {
namespace {

// The Paint icon, crisp: only its eight colours, every art pixel one solid
// block, columns two pixels wide and rows 3 or 4 (the pixel's 9:5 shape).
TEST(WindowIcon, ThePaintIconInBlocksOfItsOwnColours) {
    const IconArt& art = commandIconArtwork()[PaintIconIndex];
    const auto pixels = iconPixels(art, WindowIconSize);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(WindowIconSize * WindowIconSize));
    std::set<uint32_t> colors(pixels.begin(), pixels.end());
    for (uint32_t c : colors) {
        bool eightColour = false;
        for (int n = 0; n < 8; ++n) eightColour |= c == colorRgb(n);
        EXPECT_TRUE(eightColour) << std::hex << c;
    }
    std::vector<int> rowHeights(IconHeight, 0);
    for (int y = 0; y < WindowIconSize; ++y) {
        const auto artRow = static_cast<std::size_t>((2 * y + 1) * IconHeight / (2 * WindowIconSize));
        ++rowHeights[artRow];
        for (int x = 0; x < WindowIconSize; ++x) {
            const char digit = art[artRow][static_cast<std::size_t>(x / 2)];
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * WindowIconSize + x)], colorRgb(digit - '0'))
                << x << "," << y;
        }
    }
    for (int h : rowHeights) {
        EXPECT_GE(h, 3);
        EXPECT_LE(h, 4);
    }
}

} // namespace
} // namespace miravelt
