#pragma once
// PNG files of rows deflated by zlib, their chunks by png_chunks: how each
// row is filtered, and how hard zlib works.

#include "platform/host/png_chunks.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace miravelt {

enum class PngFilters : uint8_t {
    None,       // every row as it is
    RepeatsUp,  // a row that repeats the one above, and is not one byte throughout, as zeros (Up)
    Sub,        // every row as the differences from the pixel to its left
    EachChosen, // each row's filter the one of the five whose bytes, taken as signed, sum the least (libpng's
                // rule)
};

enum class PngCompression : uint8_t {
    Runs,     // runs of one byte only (zlib's Z_RLE, level 1) in a small window: the quickest by far
    Smallest, // zlib's default level, its filtered strategy for filtered rows
};

// The file of `layout`, whose row y is rows[rowOf[y]] (row y of `rows` when
// rowOf is empty), each pngRowBytes(layout) bytes; nothing when the layout
// cannot be written, the rows are short, a rowOf is past them, or no memory.
std::optional<std::vector<uint8_t>> encodeDeflatedPng(const PngLayout& layout, std::span<const uint8_t> rows,
                                                      std::span<const uint32_t> rowOf, PngFilters filters,
                                                      PngCompression compression);

} // namespace miravelt
