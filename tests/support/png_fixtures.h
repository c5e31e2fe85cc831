/*
 * Turns a picture given as a function of x and y into an encoded PNG and, from the same samples,
 * the pixels a reader should give back. makePngFixture walks the picture once, building the raw
 * rows, the palette or transparent colour, and the expected pixels together, so that file and
 * expectation lose the same precision. Only then does writeFixture hand the rows to libpng, as the
 * palette and tRNS have to be complete before the first row goes out. everyPngKind supplies kinds
 * to loop over.
 */
#pragma once
// Small PNG files of every kind, made in the test from a picture of 16-bit
// RGBA pixels: palette 1 to 8 bits (with tRNS for alpha), grey 1 to 16 bits,
// grey with alpha, RGB and RGBA at 8 and 16 bits, grey and RGB with a tRNS
// colour key, interlaced or not, any pHYs. Beside the bytes: the pixels a
// reader should give, 8 bits a channel and premultiplied as 0xAARRGGBB.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <png.h>
#include <string>
#include <vector>

namespace miravelt::test {

struct Rgba16 {
    uint16_t r = 0, g = 0, b = 0, a = 0xFFFF;
};

struct PngKind {
    const char* name;
    int colorType; // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced = false;
    bool colorKey = false; // grey or RGB: the transparent pixels by a tRNS colour
};

struct PngFixture {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> expected; // what a reader gives
};

// libpng may leave this by longjmp: it keeps nothing of its own that a jump would skip.
inline void writeFixture(std::vector<uint8_t>& out, const PngKind& kind, int width, int height,
                         std::vector<std::vector<uint8_t>>& rows, const std::vector<png_color>* colors,
                         const std::vector<png_byte>* alphas, png_color_16* key, uint32_t pixelsPerUnitX,
                         uint32_t pixelsPerUnitY) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this has to stand before the calls that
    // write. A failed write leaves `out` empty, which is how a caller can tell, as nothing is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return;
    }
    // The empty flush function is needed: given null, libpng would fall back to its own flush,
    // which takes the io pointer for a FILE.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.bitDepth,
                 kind.colorType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colors) png_set_PLTE(png, info, colors->data(), static_cast<int>(colors->size()));
    // At most one of the two tRNS forms is written: makePngFixture gives alphas for a palette
    // only, and a key for the other kinds only.
    if (alphas) png_set_tRNS(png, info, alphas->data(), static_cast<int>(alphas->size()), nullptr);
    if (key) png_set_tRNS(png, info, nullptr, 0, key);
    if (pixelsPerUnitX) png_set_pHYs(png, info, pixelsPerUnitX, pixelsPerUnitY, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    // Below 8 bits the rows hold one byte a pixel; libpng packs them, eight one-bit pixels to a
    // byte.
    if (kind.bitDepth < 8) png_set_packing(png);
    // Adam7 takes 7 passes, and each is given the full rows again; libpng picks the pixels that
    // belong to the pass. Without interlacing there is one pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

inline PngFixture makePngFixture(const PngKind& kind, int width, int height,
                                 const std::function<Rgba16(int, int)>& pixel, uint32_t pixelsPerUnitX = 0,
                                 uint32_t pixelsPerUnitY = 0) {
    const int depth = kind.bitDepth;
    const int top = (1 << depth) - 1;
    // Scales to the nearest sample: 0x8000 at 4 bits is 7.5001, so 8, which `eight` turns into 8 *
    // 255 / 15 = 136. At 16 bits it stays 0x8000, and `eight` keeps the high byte, 128.
    auto quantised = [&](uint16_t v) { return static_cast<uint32_t>(std::lround(v * double(top) / 65535)); };
    // Back to 8 bits as a reader expands or strips the samples.
    auto eight = [&](uint32_t q) {
        return depth == 16 ? q >> 8 : static_cast<uint32_t>(std::lround(q * 255.0 / top));
    };
    const bool palette = kind.colorType == PNG_COLOR_TYPE_PALETTE;
    const bool grey = !(kind.colorType & PNG_COLOR_MASK_COLOR);
    const bool alpha = kind.colorType & PNG_COLOR_MASK_ALPHA;
    const int sampleBytes = depth == 16 ? 2 : 1;

    PngFixture fixture;
    std::vector<std::vector<uint8_t>> rows(static_cast<std::size_t>(height));
    std::map<uint32_t, int> paletteIndex; // 8-bit RGBA to index
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    png_color_16 key{};
    // A key of all zeros is a valid colour, so whether there is a key is noted apart.
    bool keySet = false;
    for (int y = 0; y < height; ++y) {
        auto& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Rgba16 p = pixel(x, y);
            uint32_t r, g, b, a;
            auto put = [&](uint32_t sample) {
                // PNG stores 16-bit samples high byte first: 0x1234 goes out as 0x12, 0x34.
                if (sampleBytes == 2) row.push_back(static_cast<uint8_t>(sample >> 8));
                row.push_back(static_cast<uint8_t>(sample));
            };
            if (palette) {
                // Pixels that differ only in their low bytes share a palette entry, while a
                // different alpha makes a new one. The picture has to keep to 2^depth such
                // colours, 2 at one bit, for the indices to fit.
                r = p.r >> 8, g = p.g >> 8, b = p.b >> 8, a = p.a >> 8;
                const uint32_t rgba = r << 24 | g << 16 | b << 8 | a;
                auto [at, added] = paletteIndex.try_emplace(rgba, static_cast<int>(colors.size()));
                if (added) {
                    colors.push_back(
                        {static_cast<png_byte>(r), static_cast<png_byte>(g), static_cast<png_byte>(b)});
                    alphas.push_back(static_cast<png_byte>(a));
                }
                row.push_back(static_cast<uint8_t>(at->second)); // packed by libpng below 8 bits
            } else {
                const uint32_t qr = quantised(p.r), qg = quantised(p.g), qb = quantised(p.b),
                               qa = quantised(p.a);
                put(qr);
                // Grey kinds take red alone as the grey level; the picture's green and blue are
                // ignored.
                if (!grey) put(qg), put(qb);
                if (alpha) put(qa);
                r = eight(qr), g = grey ? r : eight(qg), b = grey ? r : eight(qb);
                a = alpha ? eight(qa) : 0xFF;
                // The file holds a single key, so the pixels with alpha 0 have to share one
                // colour, and no visible pixel may come out as the same samples, or a reader would
                // make it transparent too.
                if (kind.colorKey && p.a == 0) {
                    key = {0, static_cast<png_uint_16>(qr), static_cast<png_uint_16>(grey ? qr : qg),
                           static_cast<png_uint_16>(grey ? qr : qb), static_cast<png_uint_16>(qr)};
                    keySet = true;
                    a = 0;
                }
            }
            // Copies `a`, so it has to come after the key has set it to 0. Adding 127 rounds to
            // the nearest: 200 at alpha 128 gives 25727 / 255 = 100.
            auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
            fixture.expected.push_back(a << 24 | times(r) << 16 | times(g) << 8 | times(b));
        }
    }

    const bool anyAlpha = std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 0xFF; });
    writeFixture(fixture.bytes, kind, width, height, rows, palette ? &colors : nullptr,
                 palette && anyAlpha ? &alphas : nullptr, keySet ? &key : nullptr, pixelsPerUnitX,
                 pixelsPerUnitY);
    return fixture;
}

// Every kind of PNG file, for the tables of the tests.
inline const std::vector<PngKind>& everyPngKind() {
    static const std::vector<PngKind> kinds = {
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2},
        {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette 8-bit interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16},
        {"grey 8-bit with a tRNS key", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16},
        {"RGB 16-bit interlaced", PNG_COLOR_TYPE_RGB, 16, true},
        {"RGB 8-bit with a tRNS key", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"RGBA 8-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    };
    return kinds;
}

} // namespace miravelt::test
