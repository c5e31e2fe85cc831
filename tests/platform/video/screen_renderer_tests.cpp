#include "platform/video/screen_renderer.h"
#include "platform/video/text_font.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace miravelt {
namespace {

// The screen as the hardware defines it, one pixel at a time.
uint32_t referencePixel(const std::vector<uint8_t>& bytes, int x, int y) {
    const int offset = RowBytes * y + 2 * (x / 16);
    const int bit = 15 - x % 16;
    int color = 0;
    for (int p = 0; p < 3; ++p) {
        const uint8_t* w = bytes.data() + p * PlaneWindowBytes + offset;
        if (((w[0] | (w[1] << 8)) >> bit) & 1) color |= 1 << p;
    }
    int shown = 0;
    for (int gun = 0; gun < 3; ++gun)
        if ((bytes[PaletteOffset + gun] >> color) & 1) shown |= 1 << gun;
    const int cell = (y / 12) * 80 + x / 9;
    const uint8_t ch = bytes[TextCharsOffset + cell], at = bytes[TextAttrsOffset + cell];
    const bool ink = (textFont()[ch][static_cast<std::size_t>(y % 12)] >> (8 - x % 9)) & 1;
    if (at & 0x10) return colorRgb(ink ? 0 : at & 7);
    if (ink) return colorRgb(at & 7);
    return colorRgb(shown);
}

// Random planes under random text, through the usual palettes and random
// ones, in every way of expanding this processor runs.
TEST(ScreenRenderer, MatchesThePixelByPixelDefinition) {
    std::mt19937 random(7);
    std::vector<std::array<uint8_t, 3>> palettes = {
        {0xAA, 0xCC, 0xF0}, {0, 0, 0}, {0xFF, 0xFF, 0xFF}, {0x5A, 0x3C, 0xFF}, {0xF0, 0xAA, 0x81}};
    for (int i = 0; i < 6; ++i)
        palettes.push_back(
            {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random())});
    for (RowKernel kernel : {RowKernel::Portable, RowKernel::Avx2}) {
        if (!kernelRuns(kernel)) continue;
        for (std::size_t n = 0; n < palettes.size(); ++n) {
            std::vector<uint8_t> bytes(DisplayMemoryBytes);
            for (auto& b : bytes) b = static_cast<uint8_t>(random());
            // Mostly blank text, as on the screen, with some characters and
            // reversed cells; every other frame any character and attribute.
            for (int cell = 0; cell < TextCells; ++cell) {
                if (n % 2 == 1) continue;
                if (random() % 4 != 0) bytes[TextCharsOffset + cell] = ' ';
                bytes[TextAttrsOffset + cell] =
                    static_cast<uint8_t>(random() % 3 == 0 ? 0x10 | (random() & 7) : random() & 0x0F);
            }
            // Text rows without a character shown are left to the picture.
            for (int cell = 5 * TextColumns; cell < 7 * TextColumns; ++cell) {
                bytes[TextCharsOffset + cell] = ' ';
                bytes[TextAttrsOffset + cell] = 0x0F;
            }
            for (int gun = 0; gun < 3; ++gun)
                bytes[PaletteOffset + gun] = palettes[n][static_cast<std::size_t>(gun)];
            std::vector<uint32_t> frame(ScreenPixels, 0);
            renderScreenRows(bytes, frame, 0, ScreenHeight, kernel);
            for (int y = 0; y < ScreenHeight; ++y)
                for (int x = 0; x < ScreenWidth; ++x)
                    ASSERT_EQ(frame[static_cast<std::size_t>(y * ScreenWidth + x)],
                              referencePixel(bytes, x, y))
                        << "pixel " << x << "," << y << " palette " << n << " kernel "
                        << static_cast<int>(kernel);
        }
    }
}

TEST(ScreenRenderer, RendersOnlyTheRowsAsked) {
    std::vector<uint8_t> bytes(DisplayMemoryBytes, 0x5C);
    const uint32_t untouched = 0x12345678u;
    std::vector<uint32_t> frame(ScreenPixels, untouched);
    renderScreenRows(bytes, frame, 13, 14);
    renderScreenRows(bytes, frame, 299, 400);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            ASSERT_EQ(frame[static_cast<std::size_t>(y * ScreenWidth + x)],
                      y == 13 || y == 299 ? referencePixel(bytes, x, y) : untouched)
                << "pixel " << x << "," << y;
}

TEST(ScreenRenderer, PlanesThroughThePaletteAndTextOnTop) {
    std::vector<uint8_t> bytes(DisplayMemoryBytes, 0);
    DisplayMemory d(bytes);
    // Pixel (0,0) colour 3, pixel (1,0) colour 4; word 45 (pixels 720-735) set but never shown.
    d.writeWord(Plane::Blue, 0, 0x8000);
    d.writeWord(Plane::Red, 0, 0x8000);
    d.writeWord(Plane::Green, 0, 0x4000);
    d.writeWord(Plane::Blue, 90, 0xFFFF);
    auto frame = renderScreen(bytes);
    for (uint32_t p : frame) EXPECT_EQ(p, colorRgb(0)); // a blank palette shows everything black

    d.writePalette(PaletteGun::Blue, 0xAA);
    d.writePalette(PaletteGun::Red, 0xCC);
    d.writePalette(PaletteGun::Green, 0xF0);
    frame = renderScreen(bytes);
    EXPECT_EQ(frame[0], colorRgb(3));
    EXPECT_EQ(frame[1], colorRgb(4));
    EXPECT_EQ(frame[2], colorRgb(0));
    EXPECT_EQ(frame[ScreenWidth], colorRgb(0)); // row 1 starts at byte 92, not 90

    // A reversed blank cell is a block of its colour; a plain space leaves the picture.
    d.setAttributeLatch(0x1D);
    d.storeChar(1, ' ');
    d.setAttributeLatch(0x0C);
    d.storeChar(2, ' ');
    frame = renderScreen(bytes);
    EXPECT_EQ(frame[9], colorRgb(5));
    EXPECT_EQ(frame[11 * ScreenWidth + 17], colorRgb(5));
    EXPECT_EQ(frame[18], colorRgb(0));
}

} // namespace
} // namespace miravelt
