// PNG files of every kind read as premultiplied ARGB, and the sizes refused.

#include "platform/host/png_image.h"

#include "support/png_fixtures.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

using test::everyPngKind;
using test::makePngFixture;
using test::PngKind;
using test::Rgba16;

// A small picture of odd size whose colours each kind can hold: two for 1 bit, four for 2,
// grey for grey kinds; transparent pixels (a hole in the middle) where the kind has alpha.
Rgba16 samplePixel(const PngKind& kind, int x, int y) {
    const bool palette = kind.colorType == PNG_COLOR_TYPE_PALETTE;
    // A palette type carries the colour bit as well, so it does not count as grey here.
    const bool grey = !(kind.colorType & PNG_COLOR_MASK_COLOR);
    // A 1-bit palette has only two entries and both are needed for opaque colours, so it gets no
    // hole.
    const bool alpha =
        (kind.colorType & PNG_COLOR_MASK_ALPHA) || kind.colorKey || (palette && kind.bitDepth >= 2);
    // The number of opaque colours to cycle through. A palette gives up one entry for the
    // transparent pixel: 2 bits leave 4 - 1 = 3, and 8 bits are held to 16 - 1 = 15. Other kinds
    // use up to 256 levels, even at 16 bits.
    const int levels =
        palette ? std::min(1 << kind.bitDepth, 16) - (alpha ? 1 : 0) : 1 << std::min(kind.bitDepth, 8);
    const int k = (x * 3 + y * 5) % levels;
    // Spreads the levels over the full 16-bit range so that they survive reduction to the kind's
    // depth: with 4 levels k = 1 gives 21845 (0x5555), and with 256 each step is exactly 257.
    const uint16_t v = static_cast<uint16_t>(levels > 1 ? k * 65535 / (levels - 1) : 0);
    Rgba16 p = grey ? Rgba16{v, v, v}
                    : Rgba16{v, static_cast<uint16_t>(65535 - v), static_cast<uint16_t>(v / 3 * 2)};
    // Palette entries hold 8 bits a channel. Multiples of 0x1111, like 0x4040, have equal high and
    // low bytes, so nothing is lost in the reduction.
    if (palette) p = {static_cast<uint16_t>(k * 0x1111), static_cast<uint16_t>(0xFFFF - k * 0x1111), 0x4040};
    // A hole of 3 x 3 pixels; the 1 x 1 picture is too small to reach it and stays opaque.
    if (alpha && x >= 5 && x <= 7 && y >= 2 && y <= 4) {
        // A colour key must be a colour no opaque pixel has.
        p = kind.colorKey ? Rgba16{0xFAFA, 0x5678, 0x9ABC, 0} : Rgba16{0x8000, 0x4000, 0x2000, 0};
        // Only a real alpha channel can hold partial values, so its middle column is about half
        // transparent, which exercises the premultiplying; the columns beside it are fully
        // transparent.
        if (kind.colorType & PNG_COLOR_MASK_ALPHA) p.a = static_cast<uint16_t>(x == 6 ? 0x8000 : 0);
    }
    return p;
}

TEST(PngImage, EveryKindReadsAsItsPixels) {
    for (const PngKind& kind : everyPngKind()) {
        // Widths that do not fill whole bytes: at 1 bit, 13 pixels leave 3 bits unused in the
        // second byte, and 33 need a fifth byte for a single pixel.
        for (const auto& [width, height] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{33, 9}}) {
            const auto fixture =
                makePngFixture(kind, width, height, [&](int x, int y) { return samplePixel(kind, x, y); });
            ASSERT_FALSE(fixture.bytes.empty()) << kind.name;
            std::string error;
            const auto image = decodePng(fixture.bytes, error);
            ASSERT_TRUE(image) << kind.name << ": " << error;
            EXPECT_EQ(image->width, width) << kind.name;
            EXPECT_EQ(image->height, height) << kind.name;
            ASSERT_EQ(image->argb.size(), fixture.expected.size()) << kind.name;
            for (std::size_t i = 0; i < fixture.expected.size(); ++i)
                ASSERT_EQ(image->argb[i], fixture.expected[i])
                    << kind.name << " " << width << "x" << height << " pixel " << i;
        }
    }
}

TEST(PngImage, TextsAndPixelShapeComeBack) {
    IndexedImage image{3,
                       2,
                       {0, 1, 2, 3, 4, 5},
                       {0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFFFF00FF, 0xFF00FF00, 0xFF00FFFF},
                       9,
                       5,
                       {{"MIRAVELT", "block 3 x 2 dx 2 dy -1 words 1"}, {"Comment", std::string(1000, 'x')}},
                       8,
                       {}};
    std::string error;
    const auto png = encodeIndexedPng(image, error);
    ASSERT_TRUE(png) << error;
    const auto back = decodePng(*png, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixelsPerUnitX, 9u);
    EXPECT_EQ(back->pixelsPerUnitY, 5u);
    ASSERT_EQ(back->texts.size(), 2u);
    EXPECT_EQ(back->texts[0], image.texts[0]);
    EXPECT_EQ(back->texts[1].text.size(), PngTextBytesKept) << "a long text is cut";
    // The last pixel, x 2 and y 1, has index 5 and so takes the sixth colour.
    EXPECT_EQ(back->argb[5], 0xFF00FFFFu);
}

// Indices of fewer bits are packed, the leftmost pixel high; rows given once
// are named by rowOf; rows that are not all there are refused.
TEST(PngImage, PackedIndicesAndSharedRowsReadBack) {
    for (const uint8_t bits : {uint8_t{1}, uint8_t{2}, uint8_t{4}, uint8_t{8}}) {
        SCOPED_TRACE(int{bits});
        IndexedImage image;
        image.width = 13;
        image.height = 5;
        image.bitsPerIndex = bits;
        // Gives 2, 4, 8 and 8 colours for 1, 2, 4 and 8 bits. Eight is the most, and 7 * 0x20 =
        // 0xE0 still fits each channel.
        for (uint32_t c = 0; c < std::min(1u << bits, 8u); ++c)
            image.palette.push_back(0xFF000000u | c * 0x202020u);
        // Reads the palette's size when called, so the palette must be filled first. The two rows
        // are one colour apart at every x, so a wrong row shows at each pixel.
        auto colorOf = [&](int x, int row) { return (x * 3 + row) % image.palette.size(); };
        // Two distinct rows; the image is rows 1, 0, 0, 1, 1.
        const std::size_t rowBytes = indexRowBytes(image);
        // Must start as zeros, because the indices are put in with OR and several share a byte.
        image.indices.assign(2 * rowBytes, 0);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < image.width; ++x)
                image.indices[rowBytes * row + x * bits / 8] |=
                    static_cast<uint8_t>(colorOf(x, row) << (8 - bits - x * bits % 8));
        image.rowOf = {1, 0, 0, 1, 1};
        std::string error;
        const auto png = encodeIndexedPng(image, error);
        ASSERT_TRUE(png) << error;
        const auto back = decodePng(*png, error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->argb.size(), 13u * 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(back->argb[static_cast<std::size_t>(y) * 13 + x],
                          image.palette[colorOf(x, static_cast<int>(image.rowOf[y]))])
                    << x << "," << y;

        // Each refusal starts from the image that just encoded well, so that only the one change
        // can be its cause.
        IndexedImage broken = image;
        broken.rowOf = {1, 0, 2, 1, 1};
        EXPECT_FALSE(encodeIndexedPng(broken, error)) << "a row past those given";
        broken.rowOf = {1, 0};
        EXPECT_FALSE(encodeIndexedPng(broken, error)) << "fewer rows than the height";
        broken = image;
        broken.indices.pop_back();
        EXPECT_FALSE(encodeIndexedPng(broken, error)) << "a row cut short";
        broken = image;
        // One colour too many: 3 for 1 bit, 257 for 8 bits.
        broken.palette.assign((1u << bits) + 1, 0xFF000000u);
        EXPECT_FALSE(encodeIndexedPng(broken, error)) << "more colours than the bits reach";
    }
}

// A PNG whose header announces a size, and no image data.
std::vector<uint8_t> headerOnly(uint32_t width, uint32_t height) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG numbers are big-endian: 20000 is 0x4E20 and goes out as 00 00 4E 20.
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(v >> shift));
    // Five bytes complete the 13 of the header (depth, colour type, compression, filter,
    // interlace), and the last four stand in the CRC's place.
    for (const int b : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        file.push_back(static_cast<uint8_t>(b)); // RGBA 8-bit, and a CRC
    return file;
}

TEST(PngImage, AbsurdSizesAreRefusedFromTheHeaderWithTheirSize) {
    struct Case {
        uint32_t width, height;
        const char* says;
    };
    // The second height is beyond a signed 32-bit number, so the message must print it unsigned.
    // In the third case each side is just allowed, but the product, 268,435,456, is four times the
    // limit on pixels.
    for (const Case c : {Case{20000, 10, "20,000 x 10 pixels: at most 16,384 either way"},
                         Case{10, 4000000000u, "10 x 4,000,000,000 pixels: at most 16,384 either way"},
                         Case{16384, 16384, "16,384 x 16,384 pixels: at most 67,108,864 pixels in all"}}) {
        std::string error;
        EXPECT_FALSE(decodePng(headerOnly(c.width, c.height), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // This size passes both limits, so the refusal has to come from the file ending after its
    // header; only some message is asked for, not its wording.
    EXPECT_FALSE(decodePng(headerOnly(100, 100), error)) << "a size within the limits, and no data";
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace miravelt
