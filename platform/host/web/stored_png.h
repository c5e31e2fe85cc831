#pragma once
// PNG files written without a compression library, for the WebAssembly builds
// that have no zlib: the image data goes into stored (uncompressed) deflate
// blocks, which every PNG reader takes. A file is a little larger than the
// image itself (216 KB for a 720 x 300 indexed screen of a byte a pixel), and
// its bytes depend on the image alone. The chunks around the data are
// png_chunks'; the data is
//
//   zlib        78 01, stored blocks of at most 65,535 bytes (final bit, 00, LEN, ~LEN,
//               the bytes), then the Adler-32 of the data; the data is each row behind filter byte 0

#include "platform/host/png_chunks.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace miravelt {

// The file of `layout`, whose row y is rows[rowOf[y]] (row y of `rows` when
// rowOf is empty), each pngRowBytes(layout) bytes; nothing when the layout
// cannot be written (pngLayoutIsWritable), is larger than 65,535 either way,
// the rows are short or a rowOf is past them.
std::optional<std::vector<uint8_t>> encodeStoredPng(const PngLayout& layout, std::span<const uint8_t> rows,
                                                    std::span<const uint32_t> rowOf = {});

} // namespace miravelt
