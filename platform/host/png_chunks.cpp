/*
 * Assembles a PNG file around pixel data that is already a zlib stream, and checks layouts and
 * rows before they are encoded. pngFileOf appends each chunk through beginChunk and endChunk,
 * which fill in the length and CRC once the data is there. It checks nothing itself, so
 * pngLayoutIsWritable has to have accepted the layout beforehand.
 */
#include "platform/host/png_chunks.h"

#include "platform/host/crc32.h"

#include <string_view>

namespace miravelt {

namespace {

// PNG numbers go highest byte first: 0x01020304 is appended as 01 02 03 04.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk whose data the caller appends after `beginChunk` and closes with `endChunk`.
std::size_t beginChunk(std::vector<uint8_t>& out, std::string_view type) {
    const std::size_t at = out.size();
    // Holds the place of the length, which is not known yet; the offset returned lets endChunk
    // find it.
    put32(out, 0);
    out.insert(out.end(), type.begin(), type.end());
    return at;
}

void endChunk(std::vector<uint8_t>& out, std::size_t at) {
    // The 8 bytes taken off are the length and type fields: IHDR spans 21 bytes here, which gives
    // 13 of data.
    const auto length = static_cast<uint32_t>(out.size() - at - 8);
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
    // The CRC covers type and data but not the length, so it starts 4 bytes in. It is worked out
    // before put32 makes the vector grow, while the span is still valid.
    put32(out, crc32Of(std::span(out).subspan(at + 4)));
}

bool depthFits(const PngLayout& layout) {
    switch (layout.kind) {
    case PngColorType::Rgb:
        return layout.bitDepth == 8;
    case PngColorType::Gray:
    case PngColorType::Indexed:
        return layout.bitDepth == 1 || layout.bitDepth == 2 || layout.bitDepth == 4 || layout.bitDepth == 8;
    }
    return false;
}

} // namespace

std::size_t pngRowBytes(const PngLayout& layout) {
    const std::size_t samples = layout.kind == PngColorType::Rgb ? 3 : 1;
    // Rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes, 10 RGB pixels take 30.
    return (static_cast<std::size_t>(layout.width) * samples * layout.bitDepth + 7) / 8;
}

bool pngLayoutIsWritable(const PngLayout& layout) {
    if (layout.width <= 0 || layout.height <= 0 || layout.width > PngLargestWrittenSide ||
        layout.height > PngLargestWrittenSide || !depthFits(layout))
        return false;
    // The palette may not hold more colours than an index can reach: at most 16 with 4 bits.
    if (layout.kind == PngColorType::Indexed &&
        (layout.palette.empty() || layout.palette.size() > (std::size_t{1} << layout.bitDepth)))
        return false;
    // A zero byte ends the keyword inside a tEXt chunk, so one within it would cut it short.
    for (const auto& [keyword, text] : layout.texts)
        if (keyword.empty() || keyword.size() > 79 || keyword.find('\0') != std::string::npos) return false;
    return true;
}

bool pngRowsAreGiven(const PngLayout& layout, std::span<const uint8_t> rows,
                     std::span<const uint32_t> rowOf) {
    // Used as a divisor below, so the width must already be known to be above 0.
    const std::size_t rowBytes = pngRowBytes(layout);
    const auto height = static_cast<std::size_t>(layout.height);
    // Without `rowOf` the rows lie in order, one for each line. With it, lines may share a row, so
    // `rows` can be shorter than the image.
    if (rowOf.empty()) return rows.size() >= rowBytes * height;
    if (rowOf.size() != height) return false;
    // The division counts the whole rows given: 100 bytes at 30 a row make 3, so rows 0 to 2 are
    // allowed.
    for (uint32_t row : rowOf)
        if (rows.size() / rowBytes <= row) return false;
    return true;
}

std::vector<uint8_t> pngFileOf(const PngLayout& layout, std::span<const uint8_t> zlibStream) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::size_t textBytes = 0;
    // A chunk costs 12 bytes besides its data, and a text one more for the zero after its keyword.
    // The sum below counts PLTE and pHYs even when they are left out, so it is an upper bound.
    for (const auto& [keyword, text] : layout.texts) textBytes += 13 + keyword.size() + text.size();
    out.reserve(out.size() + 25 + 12 + 3 * layout.palette.size() + 21 + textBytes + 12 + zlibStream.size() +
                12);

    std::size_t at = beginChunk(out, "IHDR");
    put32(out, static_cast<uint32_t>(layout.width));
    put32(out, static_cast<uint32_t>(layout.height));
    // The three zeros are the compression method, the filter method and no interlacing.
    out.insert(out.end(), {layout.bitDepth, static_cast<uint8_t>(layout.kind), 0, 0, 0});
    endChunk(out, at);
    // PLTE has to come before IDAT; a palette given with another colour type is not written.
    if (layout.kind == PngColorType::Indexed) {
        at = beginChunk(out, "PLTE");
        for (uint32_t color : layout.palette)
            out.insert(out.end(), {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                                   static_cast<uint8_t>(color)});
        endChunk(out, at);
    }
    if (layout.unitsAcross && layout.unitsDown) {
        at = beginChunk(out, "pHYs");
        put32(out, layout.unitsAcross);
        put32(out, layout.unitsDown);
        // With 0 the two numbers give only the pixel's shape, not its size.
        out.push_back(layout.unitIsMetre ? 1 : 0);
        endChunk(out, at);
    }
    for (const auto& [keyword, text] : layout.texts) {
        at = beginChunk(out, "tEXt");
        out.insert(out.end(), keyword.begin(), keyword.end());
        out.push_back(0);
        out.insert(out.end(), text.begin(), text.end());
        endChunk(out, at);
    }
    at = beginChunk(out, "IDAT");
    out.insert(out.end(), zlibStream.begin(), zlibStream.end());
    endChunk(out, at);
    endChunk(out, beginChunk(out, "IEND"));
    return out;
}

} // namespace miravelt
