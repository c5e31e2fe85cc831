/*
 * Pins down how a column and row select a byte and bit in the display planes, how a colour is
 * split over the planes, and which pixels the crosshair cursor inverts. The tests write through
 * setPixel or toggleCrosshair on a Rig and read back raw plane bytes or pixelColor. The crosshair
 * shape tests go through cursorPixels, which lists the inverted pixels row by row from the top, so
 * expected lists must be in that order.
 */
#include "support/test_rig.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::Rig;

struct AddressCase {
    int x, y;
    int byteOffset; // the byte that holds the pixel
    int bitInByte;
};

// A row takes 92 bytes and a word 16 pixels. For (719, 299) the row starts at 299 * 92 = 27508,
// 719 / 16 = 44 words add 88 bytes, and the remainder 15 is the word's right end: byte 27596, bit
// 0.
TEST(PixelAddress, PixelsLieInTheirBytes) {
    // clang-format off
    const AddressCase cases[] = {
        {0, 0, 1, 7},            // left pixel of a word: high byte, bit 7
        {15, 0, 0, 0},           // right pixel of a word: low byte, bit 0
        {8, 0, 0, 7},
        {719, 299, 27596, 0},    // last pixel of the Canvas
        {16, 1, 92 + 3, 7},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new Rig per case, because the loop below expects zero in the bytes other cases have
        // written.
        Rig rig;
        setPixel(rig.machine.display, c.x, c.y, 7);
        for (Plane p : AllPlanes) {
            auto bytes = rig.machine.display.planeBytes(p);
            for (int i = 0; i < 27600; ++i) {
                const uint8_t expected = i == c.byteOffset ? static_cast<uint8_t>(1 << c.bitInByte) : 0;
                ASSERT_EQ(bytes[static_cast<std::size_t>(i)], expected)
                    << "pixel " << c.x << "," << c.y << " byte " << i;
            }
        }
    }
}

// Column -1 belongs to the word left of column 0, as its pixel 15. Division truncating toward zero
// would put it in word 0.
TEST(PixelAddress, NegativeColumnsRoundDown) {
    EXPECT_EQ(pixelAddress(-1, 0).offset, -2);
    EXPECT_EQ(pixelAddress(-1, 0).bit, 15);
}

TEST(PixelColor, PlanesGiveTheColourBits) {
    Rig rig;
    for (uint8_t c = 0; c < 8; ++c) setPixel(rig.machine.display, 100 + c, 50, c);
    for (uint8_t c = 0; c < 8; ++c) EXPECT_EQ(rig.pixel(100 + c, 50), c);
}

TEST(ColorUnderCursor, OffTheCanvasIsFF) {
    Rig rig;
    setPixel(rig.machine.display, 0, 0, 5);
    EXPECT_EQ(colorUnderCursor(rig.machine.display, {0, 0}), 5);
    for (Point p : {Point{-1, 0}, Point{720, 0}, Point{0, -1}, Point{0, 300}})
        EXPECT_EQ(colorUnderCursor(rig.machine.display, p), 0xFF);
}

// The pixels the cursor inverted, as (x, y) pairs.
std::vector<std::pair<int, int>> cursorPixels(Point at) {
    Rig rig;
    toggleCrosshair(rig.machine.display, at);
    std::vector<std::pair<int, int>> set;
    // 736 columns are the full 92-byte row, so an arm running past column 719 would be listed too.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 736; ++x)
            if (pixelColor(rig.machine.display, x, y) == 7) set.emplace_back(x, y);
    // Nothing beyond the Canvas rows: the strip save area stays clear.
    for (Plane p : AllPlanes)
        for (int i = 27600; i < 32768; ++i)
            EXPECT_EQ(rig.machine.display.planeBytes(p)[static_cast<std::size_t>(i)], 0);
    return set;
}

TEST(ToggleCrosshair, CrosshairLeavesThePixelAndItsNeighbours) {
    using P = std::vector<std::pair<int, int>>;
    // clang-format off
    EXPECT_EQ(cursorPixels({100, 100}), (P{{100, 97}, {100, 98}, {96, 100}, {97, 100}, {98, 100}, {102, 100}, {103, 100}, {104, 100}, {100, 102}, {100, 103}}));
    // clang-format on
}

TEST(ToggleCrosshair, ClippedAtTheCorners) {
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(cursorPixels({0, 0}), (P{{2, 0}, {3, 0}, {4, 0}, {0, 2}, {0, 3}}));
    EXPECT_EQ(cursorPixels({719, 299}), (P{{719, 296}, {719, 297}, {715, 299}, {716, 299}, {717, 299}}));
}

TEST(ToggleCrosshair, AtColumn712TheRightArmStaysInItsWord) {
    using P = std::vector<std::pair<int, int>>;
    // clang-format off
    EXPECT_EQ(cursorPixels({712, 150}), (P{{712, 147}, {712, 148}, {708, 150}, {709, 150}, {710, 150}, {714, 150}, {715, 150}, {716, 150}, {712, 152}, {712, 153}}));
    // clang-format on
}

TEST(ToggleCrosshair, TwiceRestoresEveryPlane) {
    for (Point at :
         {Point{0, 0}, Point{7, 3}, Point{8, 150}, Point{15, 299}, Point{703, 2}, Point{719, 150}}) {
        Rig rig;
        test::paintTestPattern(rig.machine.display);
        const auto before = rig.planesCopy();
        toggleCrosshair(rig.machine.display, at);
        // Without this check a toggle that draws nothing would pass the restore check below.
        EXPECT_NE(rig.planesCopy(), before);
        toggleCrosshair(rig.machine.display, at);
        EXPECT_EQ(rig.planesCopy(), before) << at.x << "," << at.y;
    }
}

} // namespace
} // namespace miravelt
