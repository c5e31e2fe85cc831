// deflated_png in the WebAssembly builds, which have no zlib: the same files
// with their rows in stored blocks (stored_png). How rows are filtered and
// compressed is zlib's business, so every choice gives the same stored rows.

#include "platform/host/deflated_png.h"
#include "platform/host/web/stored_png.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> encodeDeflatedPng(const PngLayout& layout, std::span<const uint8_t> rows,
                                                      std::span<const uint32_t> rowOf, PngFilters,
                                                      PngCompression) {
    return encodeStoredPng(layout, rows, rowOf);
}

} // namespace miravelt
