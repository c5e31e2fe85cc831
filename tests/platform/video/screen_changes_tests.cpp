// The screen brought up to date by what changed: after any change the frame
// is the whole render of the display, and every pixel that changed lies in
// exactly one of the rectangles told.

#include "platform/video/screen_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace miravelt {
namespace {

// A display whose palette shows each colour as itself, under text that hides nothing. Bit c of a
// gun's byte tells whether colour c lights that gun: colour 5 has its bit set in AAh and F0h but
// not in CCh, which gives guns 0 and 2, colour 5 again. Spaces with attribute 0Fh let the picture
// through.
std::vector<uint8_t> identityDisplay() {
    std::vector<uint8_t> bytes(DisplayMemoryBytes, 0);
    bytes[PaletteOffset] = 0xAA;
    bytes[PaletteOffset + 1] = 0xCC;
    bytes[PaletteOffset + 2] = 0xF0;
    for (int cell = 0; cell < TextCells; ++cell) {
        bytes[TextCharsOffset + cell] = ' ';
        bytes[TextAttrsOffset + cell] = 0x0F;
    }
    return bytes;
}

// How many of the rectangles hold the pixel.
int coverage(std::span<const ScreenRect> rects, int x, int y) {
    int n = 0;
    // The right and bottom edges are outside, so rectangles that only touch never count a pixel
    // twice.
    for (const ScreenRect& r : rects) n += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    return n;
}

// Updates once and compares with a full render. The caller's shown must hold the frame as of the
// last update, because changed pixels are found against it; it is replaced at the end for the next
// call.
void expectUpToDate(ScreenChanges& changes, const std::vector<uint8_t>& bytes, std::vector<uint32_t>& shown) {
    const std::vector<uint32_t> before = shown;
    const auto rects = changes.update(bytes);
    const std::vector<uint32_t> expected = renderScreen(bytes);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), changes.frame().begin()));
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const int n = coverage(rects, x, y);
            ASSERT_LE(n, 1) << "pixel " << x << "," << y << " told twice";
            const auto at = static_cast<std::size_t>(y * ScreenWidth + x);
            // Only changed pixels must be told. An unchanged one may lie in a rectangle too, since
            // they are coarser than single pixels.
            if (expected[at] != before[at]) {
                ASSERT_EQ(n, 1) << "changed pixel " << x << "," << y << " not told";
            }
        }
    shown = expected;
}

TEST(ScreenChanges, TheFirstUpdateIsTheWholeScreenAndNoChangeIsNothing) {
    ScreenChanges changes;
    const auto bytes = identityDisplay();
    const auto rects = changes.update(bytes);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (ScreenRect{0, 0, ScreenWidth, ScreenHeight}));
    EXPECT_TRUE(changes.update(bytes).empty());
}

TEST(ScreenChanges, EachKindOfChangeIsToldWhereItShows) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        std::vector<ScreenRect> told;
    };
    // Changes are told in columns of 48 pixels, three words, and text in whole rows of 12 lines.
    // Byte 7 of a line is in word 3, pixels 48 to 63, so the rectangle starts at 48. The
    // attribute's cell crosses pixel 48, so two columns are told as one rectangle 96 wide.
    const Case cases[] = {
        {"one pixel of the red plane",
         [](auto& b) { b[PlaneWindowBytes + 92 * 10 + 7] = 0x01; },
         {{48, 10, 48, 1}}},
        {"a character of text row 2, column 4 (pixels 36 to 44)",
         [](auto& b) { b[TextCharsOffset + 2 * 80 + 4] = 'A'; },
         {{0, 24, 48, 12}}},
        {"an attribute across two columns (pixels 45 to 53)",
         [](auto& b) { b[TextAttrsOffset + 5] = 0x1C; },
         {{0, 0, 96, 12}}},
        {"word 45, which is never shown", [](auto& b) { b[92 * 3 + 90] = 0xFF; }, {}},
        {"the palette", [](auto& b) { b[PaletteOffset] = 0; }, {{0, 0, ScreenWidth, ScreenHeight}}},
        {"the same rows of three columns side by side",
         [](auto& b) {
             // Bytes 6 to 23 are words 3 to 11, pixels 48 to 191: three columns with the same
             // rows, joined into one rectangle 144 wide.
             for (int y = 100; y < 104; ++y)
                 for (int i = 6; i < 24; ++i) b[static_cast<std::size_t>(92 * y + i)] ^= 0x10;
         },
         {{48, 100, 144, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenChanges changes;
        auto bytes = identityDisplay();
        // Uses up the first update, which tells the whole screen whatever the bytes are.
        changes.update(bytes);
        c.change(bytes);
        const auto rects = changes.update(bytes);
        EXPECT_EQ(std::vector<ScreenRect>(rects.begin(), rects.end()), c.told);
        const auto expected = renderScreen(bytes);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), changes.frame().begin()));
    }
}

TEST(ScreenChanges, RandomChangesKeepTheFrameWholeAndTellEveryChangedPixel) {
    // The fixed seed makes a failing round come back the same on the next run.
    std::mt19937 random(17);
    ScreenChanges changes;
    auto bytes = identityDisplay();
    // Nothing has been shown yet. Zeros will do, because the first update covers every pixel.
    std::vector<uint32_t> shown(ScreenPixels, 0);
    expectUpToDate(changes, bytes, shown);
    for (int round = 0; round < 30; ++round) {
        // A round may have no edits, and two edits may flip the same bit back, so an update with
        // nothing to tell can occur here too.
        const int edits = static_cast<int>(random() % 40);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 4) {
            case 0:
            case 1: { // a plane byte of the picture
                const std::size_t plane = random() % 3;
                bytes[plane * PlaneWindowBytes + random() % CanvasBytes] ^=
                    static_cast<uint8_t>(1u << (random() % 8));
                break;
            }
            case 2:
                bytes[TextCharsOffset + random() % TextCells] = static_cast<uint8_t>(random());
                break;
            default:
                bytes[TextAttrsOffset + random() % TextCells] = static_cast<uint8_t>(random());
                break;
            }
        }
        // Going from CCh to 0Fh changes colours 0, 1, 6 and 7 wherever they show, without any
        // plane byte changing. The later rounds then run with this palette.
        if (round == 20) bytes[PaletteOffset + 1] = 0x0F;
        SCOPED_TRACE("round " + std::to_string(round));
        expectUpToDate(changes, bytes, shown);
    }
}

} // namespace
} // namespace miravelt
