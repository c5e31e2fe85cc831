#pragma once
// The chunks of a PNG file around its compressed image data, written alike by
// the native encoder (the data deflated by zlib) and by the WebAssembly
// builds' (the data in stored blocks):
//
//   signature   89 50 4E 47 0D 0A 1A 0A
//   IHDR        width, height (big-endian 32 bits), bit depth, colour type, 0, 0, 0 (no interlace)
//   PLTE        3 bytes a colour, for an indexed image
//   pHYs        units across, units down (32 bits each), unit (0 unknown, 1 metre), where given
//   tEXt        one for each text: its keyword, 0, its text (Latin-1, no terminator)
//   IDAT        the zlib stream of the rows, each behind its filter byte (0 none, 2 the row above)
//   IEND
// Each chunk is its length (big-endian 32 bits), its type, its data and the CRC-32 of type and data.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace miravelt {

enum class PngColorType : uint8_t { Gray = 0, Rgb = 2, Indexed = 3 };

struct PngLayout {
    int width = 0;
    int height = 0;
    uint8_t bitDepth = 8; // 1, 2, 4 or 8; 8 for Rgb
    PngColorType kind = PngColorType::Rgb;
    std::vector<uint32_t> palette; // 0x..RRGGBB, for Indexed
    uint32_t unitsAcross = 0;      // pHYs, none while 0
    uint32_t unitsDown = 0;
    bool unitIsMetre = false;
    // tEXt chunks: keywords of 1 to 79 characters, each with its text.
    std::vector<std::pair<std::string, std::string>> texts;
};

// PNG's own limit of a side.
inline constexpr int PngLargestWrittenSide = 0x7FFFFFFF;

// The bytes of one row as the PNG holds them, without the filter byte.
std::size_t pngRowBytes(const PngLayout& layout);

// Whether the layout can be written: a size within the limit, a bit depth its
// kind has, a palette of 1 to 256 colours that the bit depth reaches for
// Indexed, keywords of 1 to 79 characters without a 0.
bool pngLayoutIsWritable(const PngLayout& layout);

// Whether `rows` holds the image of a writable layout: its rows one after the
// other, or, where rowOf is not empty, the image's row y at rows[rowOf[y]],
// each pngRowBytes(layout) bytes.
bool pngRowsAreGiven(const PngLayout& layout, std::span<const uint8_t> rows, std::span<const uint32_t> rowOf);

// The whole file of a writable layout around `zlibStream`, the compressed rows.
std::vector<uint8_t> pngFileOf(const PngLayout& layout, std::span<const uint8_t> zlibStream);

} // namespace miravelt
