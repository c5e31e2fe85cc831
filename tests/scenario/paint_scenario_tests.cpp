// The Paint command in the running program, item by item, through headless
// scripts; each ends with the picture checked in the display file.

#include "draw/paint_spray.h"
#include "platform/video/display_memory.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <functional>

namespace miravelt {
namespace {

using test::dumpPixel;
using test::dumpTextRow;
using test::readBytes;
using test::runScript;
using test::ScratchDir;

using Picture = std::vector<uint8_t>;

Picture blankDisplay() { return Picture(DisplayMemoryBytes, 0); }

// Bit p of color goes to plane p: 1 is blue, 2 red, 4 green. A word holds 16 pixels with the
// leftmost in its top bit, so x 37 is in the word at byte 4 of its row, under mask 0x0400. The
// caller keeps x and y on the canvas.
void putPixel(Picture& bytes, int x, int y, uint8_t color) {
    const int offset = RowBytes * y + 2 * (x >> 4);
    const uint16_t mask = static_cast<uint16_t>(0x8000u >> (x & 15));
    for (int p = 0; p < 3; ++p) {
        uint8_t* w = bytes.data() + p * PlaneWindowBytes + offset;
        uint16_t v = static_cast<uint16_t>(w[0] | (w[1] << 8));
        // A zero bit in color clears the pixel in that plane, so a second call replaces the colour
        // instead of mixing with it.
        v = color & (1 << p) ? static_cast<uint16_t>(v | mask) : static_cast<uint16_t>(v & ~mask);
        w[0] = static_cast<uint8_t>(v);
        w[1] = static_cast<uint8_t>(v >> 8);
    }
}

// Runs the script on the picture and checks every pixel of the picture the
// program leaves behind.
void expectPictureAfter(const Picture& picture, const std::string& script,
                        const std::function<int(int, int)>& expected,
                        const std::function<void(const ScratchDir&)>& alsoCheck = {}) {
    ScratchDir dir;
    // The picture is in place before the run, so the program starts from it; the same file is read
    // back afterwards.
    test::writeBytes(dir / "display.mem", picture);
    const auto run = runScript(dir, script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto after = readBytes(dir / "display.mem");
    ASSERT_EQ(after.size(), DisplayMemoryBytes);
    int misses = 0;
    // All misses are counted, but the first five are printed. A matching pixel calls expected
    // once, which lets the spray test count dots in it; a printed miss calls it again.
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x)
            if (dumpPixel(after, x, y) != expected(x, y) && ++misses <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(dumpPixel(after, x, y))
                              << ", not " << expected(x, y);
    EXPECT_EQ(misses, 0);
    // This runs while dir still exists, so the check can read the dumps that the script left
    // there.
    if (alsoCheck) alsoCheck(dir);
}

TEST(PaintScenario, ReplacementFillsTheDrawingAreaWithTheStartingBlue) {
    expectPictureAfter(blankDisplay(), "key Enter\ntype PR\nkey Enter\n",
                       [](int, int y) { return y <= 263 ? 1 : 0; });
}

TEST(PaintScenario, BorderFillsUpToTheBorderColour) {
    Picture picture = blankDisplay();
    auto outline = [](int x, int y) {
        return ((x == 300 || x == 420) && y >= 100 && y <= 200) ||
               ((y == 100 || y == 200) && x >= 300 && x <= 420);
    };
    // Red dots inside and outside; the Border fill paints over those inside.
    auto dot = [](int x, int y) { return x % 37 == 0 && y % 23 == 0; };
    // No dot falls on the outline: multiples of 37 miss x 300 and 420 (296, 333, 407, 444), and
    // multiples of 23 miss y 100 and 200 (92, 115, 184, 207). The red dots therefore make no gap
    // for the fill to leak through.
    for (int y = 0; y < CanvasHeight; ++y)
        for (int x = 0; x < CanvasWidth; ++x) {
            if (outline(x, y)) putPixel(picture, x, y, 7);
            if (dot(x, y)) putPixel(picture, x, y, 2);
        }
    expectPictureAfter(picture, "key Enter\ntype PB7\nkey Enter\n", [&](int x, int y) {
        if (outline(x, y)) return 7;
        if (x > 300 && x < 420 && y > 100 && y < 200) return 1;
        return dot(x, y) ? 2 : 0;
    });
}

TEST(PaintScenario, SprayMakesThirtyEightWhiteDots) {
    auto dotAt = [](int x, int y) {
        // The sprayed block is 32 wide and 20 high. With the cursor at (360, 150) it starts at x
        // 329, so the cursor is on its top right pixel.
        const int row = y - 150, column = x - 329;
        if (row < 0 || row >= 20 || column < 0 || column >= 32) return false;
        const auto& words = SprayMask[static_cast<std::size_t>(row)];
        // The two words of a row join into 32 bits with column 0 at bit 31. At x 360 the column is
        // 31, the shift is 0 and the lowest bit is tested.
        return ((static_cast<uint32_t>(words[0]) << 16 | words[1]) >> (31 - column) & 1) != 0;
    };
    int dots = 0;
    expectPictureAfter(blankDisplay(), "key Enter\ntype 7PS\nkey Enter\n", [&](int x, int y) {
        if (!dotAt(x, y)) return 0;
        ++dots;
        return 7;
    });
    // The pixels were compared with SprayMask itself, so this count is what ties the mask to a
    // fixed number of dots.
    EXPECT_EQ(dots, 38);
}

TEST(PaintScenario, MixMakesTheRedAndGreenCheckerboardAndShowsInThePaintBox) {
    // After the fill, Left*17 and Down*12 take the cursor from (360, 150) to (54, 270), inside the
    // paint box, and row 24 then names the mix.
    const std::string script = "key Enter\ntype PM24R\nkey Enter\n"
                               "key Left*17 Down*12\ndump label.mem\n";
    expectPictureAfter(
        blankDisplay(), script, [](int x, int y) { return y > 263            ? 0
                                                          : (x + y) % 2 == 0 ? 2
                                                                             : 4; },
        [](const ScratchDir& dir) {
            const auto label = readBytes(dir / "label.mem");
            EXPECT_EQ(dumpTextRow(label, 24).substr(0, 25), "Paint mix is red & green ");
            // The paint box of the icon bar, rows 265 to 284 from x 41.
            EXPECT_EQ(dumpPixel(label, 41, 265), 2);
            EXPECT_EQ(dumpPixel(label, 42, 265), 4);
            EXPECT_EQ(dumpPixel(label, 41, 266), 4);
            // The box is 32 pixels wide, x 41 to 72, so x 73 is the first column past the pattern
            // and is white.
            EXPECT_EQ(dumpPixel(label, 73, 265), 7);
        });
}

TEST(PaintScenario, PatternCapturesABlockThatFillsThenTile) {
    Picture picture = blankDisplay();
    // The colours run from 1 to 7 and never 0. The later fill starts on black, so it finds nothing
    // to replace inside the block.
    auto blockColor = [](int x, int y) { return 1 + (x * 3 + y * 5) % 7; };
    auto inBlock = [](int x, int y) { return x >= 329 && x < 361 && y >= 150 && y < 170; };
    for (int y = 150; y < 170; ++y)
        for (int x = 329; x < 361; ++x) putPixel(picture, x, y, static_cast<uint8_t>(blockColor(x, y)));
    const std::string script =
        "key Enter\ntype PP\nkey Enter\ndump captured.mem\ntype R\nkey Left*10 Up*10 Enter\n";
    expectPictureAfter(
        picture, script,
        [&](int x, int y) {
            if (y > 263) return 0;
            if (inBlock(x, y)) return blockColor(x, y);
            // Left*10 and Up*10 put the cursor at (180, 50), where the tiling starts with the
            // block's top left pixel. Adding 32 or 20 before the second remainder keeps it from
            // being negative: x 179 gives -1, then 31, the last column.
            return blockColor(329 + ((x - 180) % 32 + 32) % 32, 150 + ((y - 50) % 20 + 20) % 20);
        },
        [&](const ScratchDir& dir) {
            const auto captured = readBytes(dir / "captured.mem");
            EXPECT_EQ(dumpTextRow(captured, 24).substr(0, 20), "Paint:  Replacement ");
            for (int r = 0; r < 20; ++r)
                for (int k = 0; k < 32; ++k)
                    ASSERT_EQ(dumpPixel(captured, 41 + k, 265 + r), blockColor(329 + k, 150 + r))
                        << k << ", " << r;
        });
}

TEST(PaintScenario, APatternBlockReachingUnderTheStripIsOutOfBounds) {
    // Down*10 takes the cursor to y 250, so a block of 20 rows would reach y 269, past row 263
    // where the drawing area ends.
    const std::string script =
        "key Enter\ntype PP\nkey Down*10 Enter\ndump bounds.mem\nkey Esc\ntype R\nkey Enter\n";
    // The pattern is still the blue mix: the last fill paints blue.
    expectPictureAfter(
        blankDisplay(), script, [](int, int y) { return y <= 263 ? 1 : 0; },
        [](const ScratchDir& dir) {
            const auto bounds = readBytes(dir / "bounds.mem");
            EXPECT_EQ(dumpTextRow(bounds, 24), "Out of bounds" + std::string(67, ' '));
            EXPECT_EQ(bounds[TextAttrsOffset + 24 * 80], 0x0E);
        });
}

TEST(PaintScenario, AKeyTypedDuringAFillStopsItAndIsLost) {
    // The fill paints row 150, where the cursor is, and then stops at the waiting key.
    const std::string script = "key Enter\ntype PR\nkey Enter\ntypeahead Right\ndump stopped.mem\n";
    expectPictureAfter(
        blankDisplay(), script, [](int, int y) { return y == 150 ? 1 : 0; },
        [](const ScratchDir& dir) {
            const auto stopped = readBytes(dir / "stopped.mem");
            // Had the Right been acted on as well, x would read 378.
            EXPECT_EQ(dumpTextRow(stopped, 24).substr(63, 15), "x: 360  y: 150 ");
        });
}

} // namespace
} // namespace miravelt
