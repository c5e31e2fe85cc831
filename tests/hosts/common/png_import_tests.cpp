// Any PNG made into a picture, block or pattern: every kind of file, the fit
// and the crop, transparency, and the dithering judged by its error.

#include "hosts/common/png_import.h"

#include "platform/video/screen_renderer.h"
#include "support/png_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace miravelt {
namespace {

using test::everyPngKind;
using test::makePngFixture;
using test::PngKind;
using test::Rgba16;

// Widens each 8-bit channel to 16 bits by repeating its byte: 0x80 * 0x101 is 0x8080 and 0xFF
// becomes 0xFFFF, so black and full brightness stay exact. The alpha is already 16 bits wide.
Rgba16 rgba16(uint32_t rgb, uint16_t alpha = 0xFFFF) {
    auto wide = [](uint32_t c) { return static_cast<uint16_t>((c & 0xFF) * 0x101); };
    return {wide(rgb >> 16), wide(rgb >> 8), wide(rgb), alpha};
}

// Tells whether the test picture gets a clear rectangle for this kind. A 1-bit palette does not,
// as both of its entries go to black and white; larger palettes do, and so do the kinds with an
// alpha channel or a colour key.
bool hasTransparency(const PngKind& kind) {
    return (kind.colorType & PNG_COLOR_MASK_ALPHA) || kind.colorKey ||
           (kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bitDepth >= 2);
}

// The colours a kind can hold: black and white for grey and 1 bit, four (three and a
// transparent one) for a 2-bit palette, all eight otherwise.
int colorsOf(const PngKind& kind) {
    if (!(kind.colorType & PNG_COLOR_MASK_COLOR) || kind.bitDepth == 1) return 2;
    return kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bitDepth == 2 ? 3 : 8;
}

TEST(PngImport, EveryKindOfPngGivesThePictureOfItsColours) {
    ImportOptions options;
    options.background = 0x0000FF; // transparent pixels show blue
    for (const PngKind& kind : everyPngKind()) {
        const int colors = colorsOf(kind);
        auto colorAt = [&](int x, int y) {
            if (hasTransparency(kind) && x >= 100 && x < 200 && y >= 100 && y < 150) return -1;
            // Blocks of 45 x 30 pixels step through the colours diagonally: at 90,60 the sum is 4,
            // which gives 4 with eight colours, 7 with three (4 % 3 is 1) and 0 with two. Colour
            // 1, blue, is never drawn, since k = 1 gives 7, so blue in the result can only come
            // from the background.
            const int k = (x / 45 + y / 30) % colors;
            return colors == 2 ? 7 * k : k == 0 ? 0 : k == 1 ? 7 : k;
        };
        // In the picture's own shape, so that it is laid one for one.
        const auto fixture = makePngFixture(
            kind, 720, 300,
            [&](int x, int y) {
                const int c = colorAt(x, y);
                // The clear pixels hold grey, not the background's blue, so taking their colour in
                // spite of the alpha would fail the comparison below.
                return c < 0 ? rgba16(0x808080, 0) : rgba16(colorRgb(c));
            },
            9, 5);
        ASSERT_FALSE(fixture.bytes.empty()) << kind.name;
        for (const bool crop : {false, true}) {
            options.crop = crop;
            const ImportResult result = importPng(fixture.bytes, FileKind::Picture, options);
            ASSERT_TRUE(result.grid) << kind.name << ": " << result.error;
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(result.warnings.empty()) << kind.name << ": " << result.warnings.front();
            EXPECT_EQ(result.recognised, !hasTransparency(kind)) << kind.name << " is an exact export";
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 720; ++x) {
                    const int c = colorAt(x, y);
                    ASSERT_EQ(result.grid->at(x, y), c < 0 ? 1 : c) << kind.name << " at " << x << "," << y;
                }
        }
    }
}

// Where a solid image lands: the grid's size and the rectangle not in the bars' colour.
struct Landing {
    int columns, rows;
    int x, y, w, h;
    bool operator==(const Landing&) const = default;
};
// googletest prints the operands of a failed EXPECT_EQ with this operator, found because it is in
// the same namespace as Landing.
std::ostream& operator<<(std::ostream& out, const Landing& l) {
    return out << l.columns << "x" << l.rows << " at " << l.x << "," << l.y << " " << l.w << "x" << l.h;
}

// Finds the bounding box of everything that is not in the bars' colour. The edges start inside
// out, so a grid of bars alone gives a negative width, -720 for 720 columns, which equals no
// expected landing. The image itself must not contain the bars' colour, or its edges would be
// missed.
Landing landing(const ColorGrid& grid, uint8_t bars) {
    int left = grid.width, right = -1, top = grid.height, bottom = -1;
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            if (grid.at(x, y) != bars) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return {grid.width, grid.height, left, top, right - left + 1, bottom - top + 1};
}

TEST(PngImport, TheFitKeepsTheImagesShapeWithTheFiveToNinePixel) {
    struct Case {
        const char* what;
        FileKind kind;
        int width, height;
        uint32_t pixelsPerUnitX, pixelsPerUnitY;
        bool crop;
        Landing expected;
        // The first counts pixels of the image left out, the second pixels of the grid that the
        // image does not cover.
        uint64_t cropped, padded;
    };
    // A grid pixel is 5 wide to 9 tall. The wide photo fills 720 columns, 3600 units; 7/10 of that
    // is 2520 units, or 280 rows, which leaves 10 rows above and below and 20 * 720 = 14400 padded
    // pixels. The tall image fills 300 rows, 2700 units; a quarter is 675 units, or 135 columns,
    // and the odd column left over goes to the right (292 before, 293 after). With crop nothing is
    // scaled: 721 x 301 just loses 1021 pixels.
    const Case cases[] = {
        {"wide photo", FileKind::Picture, 1000, 700, 0, 0, false, {720, 300, 0, 10, 720, 280}, 0, 14400},
        {"tall image",
         FileKind::Picture,
         100,
         400,
         0,
         0,
         false,
         {720, 300, 292, 0, 135, 300},
         0,
         216000 - 40500},
        {"4:3 image", FileKind::Picture, 64, 48, 0, 0, false, {720, 300, 0, 0, 720, 300}, 0, 0},
        {"a plain 720 x 300 image is wide",
         FileKind::Picture,
         720,
         300,
         0,
         0,
         false,
         {720, 300, 0, 66, 720, 167},
         0,
         216000 - 120240},
        {"its pHYs says tall pixels",
         FileKind::Picture,
         720,
         300,
         9,
         5,
         false,
         {720, 300, 0, 0, 720, 300},
         0,
         0},
        {"one pixel", FileKind::Picture, 1, 1, 0, 0, false, {720, 300, 90, 0, 540, 300}, 0, 216000 - 162000},
        {"cropped",
         FileKind::Picture,
         721,
         301,
         0,
         0,
         true,
         {720, 300, 0, 0, 720, 300},
         721 * 301 - 216000,
         0},
        {"padded", FileKind::Picture, 7, 3, 0, 0, true, {720, 300, 0, 0, 7, 3}, 0, 216000 - 21},
        {"small block", FileKind::Block, 40, 18, 0, 0, false, {40, 10, 0, 0, 40, 10}, 0, 0},
        {"wide block", FileKind::Block, 600, 100, 0, 0, false, {273, 25, 0, 0, 273, 25}, 0, 0},
        {"thin block", FileKind::Block, 10, 1, 0, 0, false, {10, 1, 0, 0, 10, 1}, 0, 0},
        {"cropped block",
         FileKind::Block,
         300,
         200,
         0,
         0,
         true,
         {273, 150, 0, 0, 273, 150},
         60000 - 40950,
         0},
        {"pattern", FileKind::Pattern, 64, 64, 0, 0, false, {32, 18, 0, 0, 32, 18}, 0, 0},
        {"cropped pattern", FileKind::Pattern, 5, 40, 0, 0, true, {5, 20, 0, 0, 5, 20}, 100, 0},
    };
    for (const Case& c : cases) {
        // Green, not quite one of the eight, so that no image is taken for an export.
        const auto fixture = makePngFixture(
            {"RGB", PNG_COLOR_TYPE_RGB, 8}, c.width, c.height, [](int, int) { return rgba16(0x10F010); },
            c.pixelsPerUnitX, c.pixelsPerUnitY);
        ImportOptions options;
        options.crop = c.crop;
        // With the nearest colour the image comes out as solid green (4) against red bars (2), so
        // landing() can tell them apart; diffusing could scatter other colours through it.
        options.dither = Dither::Nearest;
        options.bars = 2;
        const ImportResult result = importPng(fixture.bytes, c.kind, options);
        ASSERT_TRUE(result.grid) << c.what << ": " << result.error;
        EXPECT_EQ(landing(*result.grid, 2), c.expected) << c.what;
        EXPECT_EQ(result.cropped, c.cropped) << c.what;
        EXPECT_EQ(result.padded, c.padded) << c.what;
        for (uint8_t color : result.grid->colors) ASSERT_TRUE(color == 2 || color == 4) << c.what;
    }
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The mean difference, channel by channel on the 0 to 255 scale, between the picture and the
// original 720 x 540 image (the picture's own 4:3 shape) as the eye sees them: averaged over
// squares of 9 x 9 shown pixels, 9 columns of 5 rows of the picture.
double meanSeenError(const ColorGrid& grid, const std::function<Rgb(int, int)>& original) {
    double total = 0;
    int squares = 0;
    // 80 squares across and 60 down cover both images without a remainder: 720 / 9 = 80, 300 / 5 =
    // 60 and 540 / 9 = 60.
    for (int by = 0; by < 60; ++by)
        for (int bx = 0; bx < 80; ++bx) {
            Rgb seen, wanted;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 9; ++x) {
                    const uint32_t rgb = colorRgb(grid.at(9 * bx + x, 5 * by + y));
                    seen.r += (rgb >> 16 & 0xFF) / 45.0, seen.g += (rgb >> 8 & 0xFF) / 45.0,
                        seen.b += (rgb & 0xFF) / 45.0;
                }
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    const Rgb p = original(9 * bx + x, 9 * by + y);
                    wanted.r += p.r / 81, wanted.g += p.g / 81, wanted.b += p.b / 81;
                }
            // The difference is taken after averaging, so black and white dots that mix to the
            // right grey count as right. For grey 128, 22 white pixels of 45 give 124.7, an error
            // of 3.3, where a solid white square is off by 127. The absolute value keeps a square
            // too light from cancelling one too dark.
            total +=
                (std::abs(seen.r - wanted.r) + std::abs(seen.g - wanted.g) + std::abs(seen.b - wanted.b)) / 3;
            ++squares;
        }
    return total / squares;
}

Rgb hueWheel(int x, int y) {
    // Hue round the centre, brightness from black in the middle to full at the rim; grey outside.
    const double dx = x - 359.5, dy = y - 269.5, radius = std::hypot(dx, dy) / 260;
    if (radius > 1) return {128, 128, 128};
    const double hue = (std::atan2(dy, dx) / (2 * M_PI) + 0.5) * 6;
    // Each channel is a trapezoid over the six hue sectors, full within 1 of its peak and zero
    // from 2 away. The offsets 0, 4 and 2 put the peaks of red, green and blue at hue 0, 2 and 4;
    // hue 3, straight to the right of the centre, gives cyan.
    auto part = [&](double offset) {
        const double h = std::fmod(hue + offset, 6);
        return std::clamp(std::abs(h - 3) - 1, 0.0, 1.0) * 255 * radius;
    };
    return {part(0), part(4), part(2)};
}

TEST(PngImport, DitheringComesNearerTheOriginalThanTheNearestColour) {
    struct Original {
        const char* name;
        std::function<Rgb(int, int)> pixel;
    };
    const Original originals[] = {
        {"grey ramp",
         [](int x, int) {
             return Rgb{x * 255.0 / 719, x * 255.0 / 719, x * 255.0 / 719};
         }},
        {"hue wheel", hueWheel},
    };
    for (const Original& o : originals) {
        const auto fixture =
            makePngFixture({"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16}, 720, 540, [&](int x, int y) {
                const Rgb p = o.pixel(x, y);
                // 257 stretches 0 to 255 over the full 16 bits (255 * 257 = 65535), and rounding
                // after it keeps steps finer than 8 bits could hold.
                auto wide = [](double c) { return static_cast<uint16_t>(std::lround(c * 257)); };
                return Rgba16{wide(p.r), wide(p.g), wide(p.b)};
            });
        std::map<Dither, double> error;
        for (const Dither dither : {Dither::Nearest, Dither::FloydSteinberg, Dither::Bayer, Dither::Auto}) {
            ImportOptions options;
            options.dither = dither;
            const ImportResult result = importPng(fixture.bytes, FileKind::Picture, options);
            ASSERT_TRUE(result.grid) << result.error;
            EXPECT_EQ(result.padded, 0u) << o.name << ": a 4:3 image fills the picture";
            error[dither] = meanSeenError(*result.grid, o.pixel);
        }
        // With black and white alone the grey ramp is off by 0 to about 127, some 64 on average,
        // so the limit of 30 leaves room while still showing that the original needs dithering.
        EXPECT_GT(error[Dither::Nearest], 30) << o.name << " posterised";
        EXPECT_LT(error[Dither::FloydSteinberg], error[Dither::Nearest] / 4) << o.name;
        EXPECT_LT(error[Dither::Bayer], error[Dither::Nearest] / 4) << o.name;
        // Bayer's tiles are 8 pixels wide, the squares 9: some of a tile falls in the next square.
        EXPECT_LT(error[Dither::FloydSteinberg], 6) << o.name;
        EXPECT_LT(error[Dither::Bayer], 10) << o.name;
        EXPECT_EQ(error[Dither::Auto], error[Dither::FloydSteinberg]) << o.name << ": the default diffuses";
    }
}

TEST(PngImport, AlphaIsLaidOverTheBackground) {
    // White at a quarter, half and three quarters opaque, and a clear pixel; in the picture's shape.
    const uint16_t alphas[] = {0x4000, 0x8000, 0xC000, 0};
    const auto fixture = makePngFixture(
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16}, 720, 300,
        [&](int x, int) { return rgba16(0xFFFFFF, alphas[x / 180]); }, 9, 5);
    struct Case {
        uint32_t background;
        double white[4]; // how much of each quarter comes out white, about
    };
    // The expected share of white is alpha + (1 - alpha) * background, on the values as stored.
    // Over mid-grey a quarter opaque gives 0.25 + 0.75 * 0.5 = 0.625; the clear quarter shows the
    // background alone, 0.5 over grey and 1 over white.
    for (const Case c : {Case{0x000000, {0.25, 0.5, 0.75, 0}}, Case{0xFFFFFF, {1, 1, 1, 1}},
                         Case{0x808080, {0.625, 0.75, 0.875, 0.5}}}) {
        ImportOptions options;
        options.background = c.background;
        const ImportResult result = importPng(fixture.bytes, FileKind::Picture, options);
        ASSERT_TRUE(result.grid) << result.error;
        for (int quarter = 0; quarter < 4; ++quarter) {
            int white = 0, other = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 180 * quarter; x < 180 * quarter + 180; ++x) {
                    const uint8_t color = result.grid->at(x, y);
                    white += color == 7;
                    other += color != 7 && color != 0;
                }
            EXPECT_EQ(other, 0) << "grey gives black and white alone";
            EXPECT_NEAR(white / 54000.0, c.white[quarter], 0.02)
                << "background " << std::hex << c.background << " quarter " << quarter;
        }
    }
}

TEST(PngImport, AFileThatIsNoPngIsRefusedWithAMessage) {
    // No bytes at all, the start of a GIF, and a bare PNG signature with no chunk after it: the
    // last looks like a PNG to a check of the first eight bytes, so the refusal has to come from
    // reading on.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'G', 'I', 'F', '8'},
          std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}}) {
        const ImportResult result = importPng(bytes, FileKind::Picture, {});
        EXPECT_FALSE(result.grid);
        EXPECT_FALSE(result.error.empty());
    }
}

} // namespace
} // namespace miravelt
