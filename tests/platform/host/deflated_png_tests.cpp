// PNG files of deflated rows: every filter and both compressions read back by
// libpng pixel for pixel, the rows shared through rowOf, and what is refused.

#include "platform/host/deflated_png.h"

#include "platform/host/png_image.h"

#include <gtest/gtest.h>

#include <png.h>
#include <set>
#include <zlib.h>

namespace miravelt {
namespace {

struct Case {
    const char* name;
    PngColorType kind;
    uint8_t bitDepth;
    int width;
    int height;
};

// A colour's position here is the index stored in the rows, so the entries must stay distinct for
// rowsOf to find the right one. White must stay in the list only as one index among the others;
// Gray rows do not use this table.
const std::vector<uint32_t> Palette = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00,
                                       0x00FFFF, 0xFFFF00, 0xFFFFFF, 0x808080, 0x123456};

// The colour a reader must see at (x, y): smooth slopes, steps and noise, so
// that each of the five filters is the best for some rows of the RGB image.
uint32_t colorAt(const Case& c, int x, int y) {
    // Unsigned arithmetic wraps, so the noise depends on x and y alone: rowsOf and the later pixel
    // check compute the same colour without sharing a buffer.
    const uint32_t noise = (static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u) >> 7;
    switch (c.kind) {
    case PngColorType::Rgb: {
        // Four rows to a band, the pattern repeating every 16 rows: red slopes across, then down,
        // then both ways, then is noise. The masks below make the slopes jump where they pass 255:
        // at x = 86 the first band gives 258, stored as 2.
        const int band = y / 4 % 4;
        const uint32_t r = band == 0 ? x * 3 : band == 1 ? y * 5 : band == 2 ? (x + y) * 2 : noise;
        const uint32_t g = band == 3 ? noise >> 8 : x * y / 7;
        return (r & 0xFF) << 16 | (g & 0xFF) << 8 | ((x / 5 + y / 3) * 17 & 0xFF);
    }
    case PngColorType::Gray:
        return (x / 3 + y) % 4 == 0 || noise % 5 == 0 ? 0xFFFFFF : 0;
    case PngColorType::Indexed:
        // The divisor makes runs of one to three pixels, depending on the row, and the noise
        // disturbs them. The modulus keeps the index within both the palette and the bit depth: at
        // two bits only the first four colours occur, at four bits all ten.
        return Palette[(x / (y % 3 + 1) + noise % 2) %
                       std::min<std::size_t>(Palette.size(), 1u << c.bitDepth)];
    }
    return 0;
}

// The stored rows: for Indexed and Gray each distinct row once (rows y and y + 1
// of the image alike where y % 3 == 1), the image's rows naming theirs in rowOf.
struct Rows {
    std::vector<uint8_t> bytes;
    // Empty for Rgb, where row y of the image is simply stored row y.
    std::vector<uint32_t> rowOf;
};

// Rows 0 to 5 take their pixels from 0, 1, 1, 3, 4, 4. The pixel check goes through this function
// too, so it expects the repeated rows.
int sourceRow(const Case& c, int y) { return c.kind == PngColorType::Rgb || y % 3 != 2 ? y : y - 1; }

Rows rowsOf(const Case& c, const PngLayout& layout) {
    const std::size_t rowBytes = pngRowBytes(layout);
    Rows rows;
    // The zero fill matters: pixels narrower than a byte are OR-ed in below, and the unused bits
    // at the end of a row stay zero.
    rows.bytes.assign(rowBytes * static_cast<std::size_t>(c.height), 0);
    for (int y = 0; y < c.height; ++y) {
        uint8_t* row = rows.bytes.data() + rowBytes * y;
        const int from = sourceRow(c, y);
        for (int x = 0; x < c.width; ++x) {
            const uint32_t color = colorAt(c, x, from);
            if (c.kind == PngColorType::Rgb) {
                row[3 * x] = static_cast<uint8_t>(color >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(color >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(color);
                continue;
            }
            // Gray at one bit stores white as 1 and black as 0; Indexed replaces this with the
            // palette position.
            uint32_t value = color == 0xFFFFFF ? 1 : 0;
            if (c.kind == PngColorType::Indexed)
                value =
                    static_cast<uint32_t>(std::find(Palette.begin(), Palette.end(), color) - Palette.begin());
            const int bit = x * c.bitDepth;
            // The leftmost pixel takes the highest bits. At four bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0, so both share byte 0.
            row[bit / 8] |= static_cast<uint8_t>(value << (8 - c.bitDepth - bit % 8));
        }
        if (c.kind != PngColorType::Rgb) rows.rowOf.push_back(static_cast<uint32_t>(from));
    }
    return rows;
}

// The filter byte of each row, from the IDAT chunk inflated.
std::vector<uint8_t> filtersOf(const std::vector<uint8_t>& file, std::size_t lineBytes, int height) {
    std::vector<uint8_t> idat;
    // Chunks start after the eight-byte signature. Each has four bytes of length, four of type,
    // the data and four of CRC, hence the 12 bytes beyond the data.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                                uint32_t{file[at + 2]} << 8 | file[at + 3];
        // The data of several IDAT chunks forms a single zlib stream, so it is joined before
        // inflating.
        if (std::string(file.begin() + at + 4, file.begin() + at + 8) == "IDAT")
            idat.insert(idat.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        at += 12 + length;
    }
    // lineBytes counts the filter byte in front of each row. The buffer has exactly the size
    // expected, so longer data fails in uncompress and shorter data fails the size check.
    std::vector<uint8_t> data(lineBytes * height);
    uLongf size = data.size();
    EXPECT_EQ(uncompress(data.data(), &size, idat.data(), idat.size()), Z_OK);
    EXPECT_EQ(size, data.size());
    std::vector<uint8_t> filters;
    for (int y = 0; y < height; ++y) filters.push_back(data[lineBytes * y]);
    return filters;
}

TEST(DeflatedPng, EveryFilterAndCompressionReadsBackPixelForPixel) {
    // The odd widths leave part of the last byte unused: 29 dots at one bit fill four bytes less
    // three bits, and 45 indices at four bits fill 23 bytes less half a byte.
    const Case cases[] = {
        {"rgb", PngColorType::Rgb, 8, 97, 40},
        {"one rgb pixel", PngColorType::Rgb, 8, 1, 1},
        {"page of dots, rows shared", PngColorType::Gray, 1, 29, 17},
        {"four bits an index, odd width", PngColorType::Indexed, 4, 45, 20},
        {"two bits an index", PngColorType::Indexed, 2, 30, 9},
        {"a byte an index", PngColorType::Indexed, 8, 64, 12},
    };
    for (const Case& c : cases)
        for (const PngFilters filters :
             {PngFilters::None, PngFilters::RepeatsUp, PngFilters::Sub, PngFilters::EachChosen})
            for (const PngCompression compression : {PngCompression::Runs, PngCompression::Smallest}) {
                SCOPED_TRACE(std::string(c.name) + " filters " + std::to_string(static_cast<int>(filters)) +
                             " compression " + std::to_string(static_cast<int>(compression)));
                PngLayout layout;
                layout.width = c.width;
                layout.height = c.height;
                layout.kind = c.kind;
                layout.bitDepth = c.bitDepth;
                if (c.kind == PngColorType::Indexed)
                    layout.palette.assign(Palette.begin(),
                                          Palette.begin() +
                                              std::min<std::size_t>(Palette.size(), 1u << c.bitDepth));
                const Rows rows = rowsOf(c, layout);
                const auto file = encodeDeflatedPng(layout, rows.bytes, rows.rowOf, filters, compression);
                ASSERT_TRUE(file);
                std::string error;
                const auto image = decodePng(*file, error);
                ASSERT_TRUE(image) << error;
                // The sizes are asserted first because the loop below indexes argb by the width
                // and height of the case.
                ASSERT_EQ(image->width, c.width);
                ASSERT_EQ(image->height, c.height);
                // Wrong pixels are counted, not reported one by one, so a bad picture gives a
                // single failure. The mask leaves alpha out of the comparison.
                int wrong = 0;
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x)
                        wrong += (image->argb[static_cast<std::size_t>(y) * c.width + x] & 0xFFFFFF) !=
                                 colorAt(c, x, sourceRow(c, y));
                EXPECT_EQ(wrong, 0);
            }
}

// libpng's file of the same RGB rows, with its default choice of filters.
std::vector<uint8_t> libpngFile(const std::vector<uint8_t>& rows, int width, int height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The empty result then fails the inflate check
    // in filtersOf.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t n) {
            // The pointer given to png_set_write_fn comes back here, so the file's bytes collect
            // in out. The second callback has nothing to flush.
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), bytes, bytes + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows.data() + 3 * static_cast<std::size_t>(width) * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each row's filter is chosen as libpng chooses it, several of the five on an
// image of slopes, steps and noise; a row that repeats the one above is Up,
// one byte throughout none.
TEST(DeflatedPng, FiltersAreChosenRowByRow) {
    const Case rgb{"rgb", PngColorType::Rgb, 8, 97, 40};
    // Kind and bit depth keep the layout's defaults, which must mean RGB at eight bits, since
    // rowsOf writes three bytes a pixel into rows of this layout's size.
    PngLayout layout;
    layout.width = rgb.width;
    layout.height = rgb.height;
    const std::vector<uint8_t> rgbRows = rowsOf(rgb, layout).bytes;
    const auto chosen =
        encodeDeflatedPng(layout, rgbRows, {}, PngFilters::EachChosen, PngCompression::Smallest);
    ASSERT_TRUE(chosen);
    // One filter byte and 97 * 3 colour bytes make 292 a line.
    const std::size_t lineBytes = pngRowBytes(layout) + 1;
    const std::vector<uint8_t> filters = filtersOf(*chosen, lineBytes, rgb.height);
    // Filters are chosen before deflating, so the two files can be compared here even if their
    // compressed bytes differ.
    EXPECT_EQ(filters, filtersOf(libpngFile(rgbRows, rgb.width, rgb.height), lineBytes, rgb.height));
    EXPECT_GE(std::set<uint8_t>(filters.begin(), filters.end()).size(), 3u);

    // Rows 0 and 1 differ; 2 repeats 1; 3 is one byte throughout and 4 repeats it; 5 is row 0 again.
    PngLayout indexed;
    indexed.width = 4;
    indexed.height = 6;
    indexed.kind = PngColorType::Indexed;
    indexed.bitDepth = 4;
    // Eight entries cover the highest index used, 7. Their colours do not matter, as only filter
    // bytes are examined.
    indexed.palette.assign(8, 0);
    // Four pixels at four bits take two bytes, so these are three stored rows for an image of six.
    const std::vector<uint8_t> rows = {0x01, 0x23, 0x10, 0x00, 0x77, 0x77};
    const auto file = encodeDeflatedPng(indexed, rows, std::vector<uint32_t>{0, 1, 1, 2, 2, 0},
                                        PngFilters::RepeatsUp, PngCompression::Runs);
    ASSERT_TRUE(file);
    // Only image row 2 gets Up, which is 2. Row 4 also repeats the row above, but being one byte
    // throughout it stays at 0.
    EXPECT_EQ(filtersOf(*file, 3, 6), (std::vector<uint8_t>{0, 0, 2, 0, 0, 0}));
}

TEST(DeflatedPng, RefusesRowsItDoesNotHave) {
    PngLayout layout;
    layout.width = 5;
    layout.height = 3;
    layout.kind = PngColorType::Indexed;
    layout.bitDepth = 4;
    layout.palette = {0, 0xFFFFFF};
    // Five pixels at four bits need 20 bits, so three bytes a row and nine for the image; the
    // eight bytes tried below are one short.
    const std::vector<uint8_t> rows(3 * 3, 0);
    // The layout is captured by reference, so the changes to palette and bit depth further down
    // reach the later calls.
    auto encode = [&](std::span<const uint8_t> r, std::vector<uint32_t> rowOf) {
        return encodeDeflatedPng(layout, r, rowOf, PngFilters::RepeatsUp, PngCompression::Runs).has_value();
    };
    EXPECT_TRUE(encode(rows, {}));
    EXPECT_FALSE(encode(std::span(rows).first(8), {})) << "rows cut short";
    // With rowOf given, fewer rows than the height suffice, as long as it has one entry per image
    // row and each names a row that is there.
    EXPECT_TRUE(encode(std::span(rows).first(3), {0, 0, 0})) << "one row three times";
    EXPECT_FALSE(encode(rows, {0, 1})) << "a row the image's height lacks";
    EXPECT_FALSE(encode(rows, {0, 1, 3})) << "a row past those given";
    layout.palette.assign(17, 0);
    EXPECT_FALSE(encode(rows, {})) << "more colours than four bits reach";
    // Back to a palette that fits, so that the bit depth alone is the reason for the refusal.
    layout.palette = {0};
    layout.bitDepth = 3;
    EXPECT_FALSE(encode(rows, {})) << "a bit depth PNG has not";
}

} // namespace
} // namespace miravelt
