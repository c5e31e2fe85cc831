/*
 * Checks encodeStoredPng by writing pictures and reading them back, from a file with test::readPng
 * and from memory with decodePng. The pixel test keeps no sample picture: rowsOf packs a pattern
 * worked out from x and y into rows, and expected works out the same pattern again as colours, so
 * a formula changed in one must change in the other. The other tests check that texts come back in
 * order and that unusable layouts give no file.
 */
#include "platform/host/web/stored_png.h"

#include "platform/host/png_image.h"
#include "support/png_reading.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

namespace miravelt {
namespace {

// The kind and bitDepth of a case must fit how rowsOf packs pixels: a byte each for Indexed, three
// bytes for Rgb, one bit for Gray.
struct StoredCase {
    const char* name;
    PngColorType kind;
    uint8_t bitDepth;
    int width;
    int height;
};

// What a reader must see at (x, y) for the rows made by rowsOf.
uint32_t expected(const StoredCase& c, const std::vector<uint32_t>& palette, int x, int y) {
    // A step right adds 7 and a step down adds 13. At (2, 1) the seed is 27, which gives entry 2
    // of a five-colour palette, or a white dot in Gray.
    const uint32_t seed = static_cast<uint32_t>(x * 7 + y * 13);
    switch (c.kind) {
    case PngColorType::Indexed:
        return palette[seed % palette.size()];
    case PngColorType::Rgb:
        // The unsigned product wraps at 32 bits, which C++ defines, so rowsOf gets the same low 24
        // bits, with red on top.
        return (seed * 2654435761u) & 0xFFFFFF;
    case PngColorType::Gray:
        return (seed % 3 == 0) ? 0xFFFFFF : 0;
    }
    return 0;
}

// Rows follow one another with no gap and no filter byte. Indexed needs a palette with entries,
// because the seed is taken modulo its size.
std::vector<uint8_t> rowsOf(const StoredCase& c, const PngLayout& layout) {
    const std::size_t rowBytes = pngRowBytes(layout);
    std::vector<uint8_t> rows(rowBytes * c.height, 0);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            uint8_t* row = rows.data() + rowBytes * y;
            const uint32_t seed = static_cast<uint32_t>(x * 7 + y * 13);
            if (c.kind == PngColorType::Indexed) {
                row[x] = static_cast<uint8_t>(seed % layout.palette.size());
            } else if (c.kind == PngColorType::Rgb) {
                const uint32_t rgb = (seed * 2654435761u) & 0xFFFFFF;
                row[3 * x] = static_cast<uint8_t>(rgb >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(rgb);
            } else if (seed % 3 == 0) {
                // The leftmost dot is the top bit: x = 9 lands in byte 1 as 40h. Black dots need
                // no write since the rows start as zeros.
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    return rows;
}

// libpng reads each kind back pixel for pixel, with its pixel shape; the
// large ones need several stored blocks, the 1-bit one ends rows mid-byte.
TEST(StoredPng, LibpngReadsEveryKindBackPixelForPixel) {
    // A stored deflate block holds at most 65535 bytes. With one filter byte a row, the 400 by 200
    // rgb picture is 1201 * 200 = 240200 bytes, hence the four blocks.
    const StoredCase cases[] = {
        {"indexed screen", PngColorType::Indexed, 8, 720, 300},
        {"rgb in four blocks", PngColorType::Rgb, 8, 400, 200},
        {"one rgb pixel", PngColorType::Rgb, 8, 1, 1},
        {"page of dots", PngColorType::Gray, 1, 13, 5},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        PngLayout layout;
        layout.width = c.width;
        layout.height = c.height;
        layout.kind = c.kind;
        layout.bitDepth = c.bitDepth;
        if (c.kind == PngColorType::Indexed)
            layout.palette = {0x000000, 0x0000FF, 0xFF0000, 0xFFFFFF, 0x00FF00};
        // The two densities differ so that an encoder swapping across and down would fail.
        layout.unitsAcross = 4724;
        layout.unitsDown = 2835;
        layout.unitIsMetre = true;
        const auto file = encodeStoredPng(layout, rowsOf(c, layout));
        ASSERT_TRUE(file);
        test::ScratchDir dir;
        test::writeBytes(dir / "image.png", *file);
        const auto image = test::readPng(dir / "image.png");
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, c.width);
        ASSERT_EQ(image->height, c.height);
        EXPECT_EQ(image->pixelsPerMetreX, 4724u);
        EXPECT_EQ(image->pixelsPerMetreY, 2835u);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) wrong += image->at(x, y) != expected(c, layout.palette, x, y);
        EXPECT_EQ(wrong, 0);
    }
}

// The texts an exported picture carries (its name, what made it) reach libpng
// whole, in their order, whatever bytes they hold.
TEST(StoredPng, TextsAreReadBackWhole) {
    PngLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.kind = PngColorType::Indexed;
    layout.palette = {0x000000, 0xFFFFFF};
    // A keyword of 79 bytes is the longest PNG allows. The empty text and the byte above 7Fh must
    // also survive.
    layout.texts = {{"Title", "PICTURE.PIC"},
                    {"Software", "MIRAVELT 1.1"},
                    {"Comment", ""},
                    {std::string(79, 'k'), "caf\xE9, 100%"}};
    const auto file = encodeStoredPng(layout, std::vector<uint8_t>{0, 1, 0, 1, 0, 1});
    ASSERT_TRUE(file);
    std::string error;
    const auto image = decodePng(*file, error);
    ASSERT_TRUE(image) << error;
    std::vector<std::pair<std::string, std::string>> texts;
    for (const PngText& t : image->texts) texts.emplace_back(t.keyword, t.text);
    EXPECT_EQ(texts, layout.texts);
    EXPECT_EQ(image->argb, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                                                  0xFFFFFFFF}));
}

TEST(StoredPng, RefusesWhatItCannotWrite) {
    PngLayout layout;
    layout.width = 4;
    layout.height = 2;
    const std::vector<uint8_t> rows(4 * 3 * 2, 0);
    // An encoder that refused everything would pass the checks below, so the plain layout must be
    // accepted first.
    EXPECT_TRUE(encodeStoredPng(layout, rows));
    EXPECT_FALSE(encodeStoredPng(layout, std::span(rows).first(rows.size() - 1))) << "rows cut short";
    layout.width = 0;
    EXPECT_FALSE(encodeStoredPng(layout, rows)) << "no width";
    // The width goes back to 4, or the next refusal could come from the zero width.
    layout.width = 4;
    layout.kind = PngColorType::Indexed;
    EXPECT_FALSE(encodeStoredPng(layout, rows)) << "indexed without a palette";
    layout.kind = PngColorType::Rgb;
    // PNG keywords have 1 to 79 bytes and end at a zero byte. The length 3 is given because the
    // literal alone would stop at the zero.
    for (const std::string& keyword : {std::string(), std::string(80, 'k'), std::string("a\0b", 3)}) {
        layout.texts = {{keyword, "text"}};
        EXPECT_FALSE(encodeStoredPng(layout, rows)) << "keyword of " << keyword.size() << " bytes";
    }
}

} // namespace
} // namespace miravelt
