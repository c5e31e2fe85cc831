#pragma once
// PNG files written without a compression library, for the WebAssembly builds
// that have no libpng: the image data goes into stored (uncompressed) deflate
// blocks, which every PNG reader takes. A file is a little larger than the
// image itself (216 KB for a 720 x 300 indexed screen), and its bytes depend
// on the image alone.
//
//   signature   89 50 4E 47 0D 0A 1A 0A
//   IHDR        width, height (big-endian 32 bits), bit depth, colour type, 0, 0, 0 (no interlace)
//   PLTE        3 bytes a colour, for an indexed image
//   pHYs        units across, units down (32 bits each), unit (0 unknown, 1 metre), where given
//   tEXt        one for each text: its keyword, 0, its text (Latin-1, no terminator)
//   IDAT        zlib: 78 01, stored blocks of at most 65,535 bytes (final bit, 00, LEN, ~LEN,
//               the bytes), then the Adler-32 of the data; the data is each row behind filter byte 0
//   IEND
// Each chunk is its length (big-endian 32 bits), its type, its data and the CRC-32 of type and data.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace miravelt {

enum class StoredPngKind : uint8_t { Gray = 0, Rgb = 2, Indexed = 3 };

struct StoredPngLayout {
    int width = 0;
    int height = 0;
    uint8_t bitDepth = 8; // 1 for a page of dots, 8 otherwise
    StoredPngKind kind = StoredPngKind::Rgb;
    std::vector<uint32_t> palette; // 0x..RRGGBB, for Indexed
    uint32_t unitsAcross = 0;      // pHYs, none while 0
    uint32_t unitsDown = 0;
    bool unitIsMetre = false;
    // tEXt chunks: keywords of 1 to 79 characters, each with its text.
    std::vector<std::pair<std::string, std::string>> texts;
};

// The bytes of one row as the PNG holds them, without the filter byte.
std::size_t storedPngRowBytes(const StoredPngLayout& layout);

// `rows` holds height rows of storedPngRowBytes bytes each; nothing when the
// layout is empty, larger than 65,535 either way, a keyword is empty or too
// long, or the rows are short.
std::optional<std::vector<uint8_t>> encodeStoredPng(const StoredPngLayout& layout,
                                                    std::span<const uint8_t> rows);

} // namespace miravelt
