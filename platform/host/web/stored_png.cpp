/*
 * Encodes a PNG in two stages: storedZlib gathers the filtered rows into one buffer, cuts that
 * into stored blocks and appends the checksum, then pngFileOf puts the chunks around the result.
 * encodeStoredPng tests the layout and rows first, because storedZlib indexes `rows` and `rowOf`
 * with no tests of its own.
 */
#include "platform/host/web/stored_png.h"

#include <algorithm>

namespace miravelt {

namespace {

constexpr std::size_t StoredBlockBytes = 65535;
constexpr int LargestSide = 65535;

// The zlib stream of the image's rows, each behind filter byte 0, in stored blocks.
std::vector<uint8_t> storedZlib(std::span<const uint8_t> rows, std::span<const uint32_t> rowOf,
                                std::size_t rowBytes, int height) {
    std::vector<uint8_t> data;
    data.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        data.push_back(0);
        const std::size_t source =
            rowOf.empty() ? static_cast<std::size_t>(y) : rowOf[static_cast<std::size_t>(y)];
        const auto row = rows.subspan(source * rowBytes, rowBytes);
        data.insert(data.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> out{0x78, 0x01};
    // Each block adds a header of 5 bytes, and the stream adds 2 in front and 4 of checksum. 720 x
    // 300 at a byte a pixel is 216,300 bytes of data: 3 full blocks and one of 19,695, so 216,300
    // + 20 + 6.
    out.reserve(data.size() + 5 * (data.size() / StoredBlockBytes + 1) + 6);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(StoredBlockBytes, data.size() - at);
        const bool last = at + n == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        // LEN and its complement go low byte first: 19,695 is 4CEF hex, written EF 4C 10 B3.
        out.push_back(static_cast<uint8_t>(~n));
        out.push_back(static_cast<uint8_t>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = b << 16 | a;
    // Unlike LEN, the checksum goes high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
    return out;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeStoredPng(const PngLayout& layout, std::span<const uint8_t> rows,
                                                    std::span<const uint32_t> rowOf) {
    if (!pngLayoutIsWritable(layout) || layout.width > LargestSide || layout.height > LargestSide ||
        !pngRowsAreGiven(layout, rows, rowOf))
        return std::nullopt;
    return pngFileOf(layout, storedZlib(rows, rowOf, pngRowBytes(layout), layout.height));
}

} // namespace miravelt
