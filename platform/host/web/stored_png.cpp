#include "platform/host/web/stored_png.h"

#include "platform/host/crc32.h"

#include <algorithm>
#include <string_view>

namespace miravelt {

namespace {

constexpr int LargestSide = 65535;
constexpr std::size_t StoredBlockBytes = 65535;

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32Of(std::span(out).subspan(typeAt)));
}

// The zlib stream of the rows, each behind filter byte 0, in stored blocks.
std::vector<uint8_t> storedZlib(std::span<const uint8_t> rows, std::size_t rowBytes, int height) {
    std::vector<uint8_t> data;
    data.reserve(rows.size() + static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        data.push_back(0);
        const auto row = rows.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        data.insert(data.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> out{0x78, 0x01};
    out.reserve(data.size() + 5 * (data.size() / StoredBlockBytes + 1) + 6);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(StoredBlockBytes, data.size() - at);
        const bool last = at + n == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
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
    put32(out, b << 16 | a);
    return out;
}

} // namespace

std::size_t storedPngRowBytes(const StoredPngLayout& layout) {
    const std::size_t samples = layout.kind == StoredPngKind::Rgb ? 3 : 1;
    return (static_cast<std::size_t>(layout.width) * samples * layout.bitDepth + 7) / 8;
}

std::optional<std::vector<uint8_t>> encodeStoredPng(const StoredPngLayout& layout,
                                                    std::span<const uint8_t> rows) {
    if (layout.width <= 0 || layout.height <= 0 || layout.width > LargestSide || layout.height > LargestSide)
        return std::nullopt;
    const std::size_t rowBytes = storedPngRowBytes(layout);
    if (rows.size() < rowBytes * static_cast<std::size_t>(layout.height)) return std::nullopt;
    if (layout.kind == StoredPngKind::Indexed && (layout.palette.empty() || layout.palette.size() > 256))
        return std::nullopt;
    for (const auto& [keyword, text] : layout.texts)
        if (keyword.empty() || keyword.size() > 79 || keyword.find('\0') != std::string::npos)
            return std::nullopt;

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(layout.width));
    put32(header, static_cast<uint32_t>(layout.height));
    header.insert(header.end(), {layout.bitDepth, static_cast<uint8_t>(layout.kind), 0, 0, 0});
    putChunk(out, "IHDR", header);
    if (layout.kind == StoredPngKind::Indexed) {
        std::vector<uint8_t> palette;
        for (uint32_t color : layout.palette)
            palette.insert(palette.end(), {static_cast<uint8_t>(color >> 16),
                                           static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color)});
        putChunk(out, "PLTE", palette);
    }
    if (layout.unitsAcross && layout.unitsDown) {
        std::vector<uint8_t> physical;
        put32(physical, layout.unitsAcross);
        put32(physical, layout.unitsDown);
        physical.push_back(layout.unitIsMetre ? 1 : 0);
        putChunk(out, "pHYs", physical);
    }
    for (const auto& [keyword, text] : layout.texts) {
        std::vector<uint8_t> chunk(keyword.begin(), keyword.end());
        chunk.push_back(0);
        chunk.insert(chunk.end(), text.begin(), text.end());
        putChunk(out, "tEXt", chunk);
    }
    putChunk(out, "IDAT", storedZlib(rows, rowBytes, layout.height));
    putChunk(out, "IEND", {});
    return out;
}

} // namespace miravelt
