#pragma once
// PNG images in memory: an indexed image written (indexed_png, through
// deflated_png), any PNG read through libpng as 8-bit premultiplied ARGB.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// A tEXt chunk: a keyword of 1 to 79 Latin-1 characters and its text.
struct PngText {
    std::string keyword;
    std::string text;
    bool operator==(const PngText&) const = default;
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;  // the rows, one after the other (see below)
    std::vector<uint32_t> palette; // 0xAARRGGBB, at most 2 ^ bitsPerIndex; the alpha is not written
    // How many pixels make one unit across and down (the pixel's shape), 0 for none.
    uint32_t pixelsPerUnitX = 0;
    uint32_t pixelsPerUnitY = 0;
    std::vector<PngText> texts; // written before the image data
    // 1, 2, 4 or 8 bits an index: a row of fewer is packed, its leftmost
    // pixel in the high bits of its first byte, the bits after its last 0.
    uint8_t bitsPerIndex = 8;
    // Empty: `indices` holds the height rows in order. Else the image's row y
    // is row rowOf[y] of `indices`, which holds each of them once.
    std::vector<uint32_t> rowOf;
};

// The bytes of each row of `indices`.
inline std::size_t indexRowBytes(const IndexedImage& image) {
    return (static_cast<std::size_t>(image.width) * image.bitsPerIndex + 7) / 8;
}

// Whether the image's rows are all there: a size, a bit depth of 1, 2, 4 or 8,
// `indices` whole rows, as many as the height or as rowOf names.
inline bool indexedRowsAreWhole(const IndexedImage& image) {
    const uint8_t bits = image.bitsPerIndex;
    if (image.width <= 0 || image.height <= 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return false;
    const std::size_t rowBytes = indexRowBytes(image);
    if (image.rowOf.empty()) return image.indices.size() == rowBytes * static_cast<std::size_t>(image.height);
    if (image.rowOf.size() != static_cast<std::size_t>(image.height) || image.indices.size() % rowBytes != 0)
        return false;
    const std::size_t rows = image.indices.size() / rowBytes;
    for (uint32_t row : image.rowOf)
        if (row >= rows) return false;
    return true;
}

// An indexed PNG file at the image's bits an index; nothing and a message on failure.
std::optional<std::vector<uint8_t>> encodeIndexedPng(const IndexedImage& image, std::string& error);

// The largest image read: sides of 16,384 pixels, 64 Mi pixels in all (256 MiB
// as ARGB); a larger one is refused from its header, before anything is allocated.
inline constexpr int PngLargestSide = 16384;
inline constexpr uint64_t PngLargestPixels = uint64_t{1} << 26;
// Text chunks kept of a file read: the first few, each short.
inline constexpr std::size_t PngTextsKept = 8;
inline constexpr std::size_t PngTextBytesKept = 256;

struct PngPixels {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, the colour premultiplied by the alpha: a transparent pixel is 0.
    std::vector<uint32_t> argb;
    // The pHYs chunk's pixels a unit across and down, 0 when the file has none.
    uint32_t pixelsPerUnitX = 0;
    uint32_t pixelsPerUnitY = 0;
    std::vector<PngText> texts; // at most PngTextsKept, each cut to PngTextBytesKept
};

// Reads a whole PNG file of any kind (palette, grey, RGB, with alpha or tRNS,
// 1 to 16 bits, interlaced or not). A file that is cut short, broken or larger
// than the limits above gives nothing and a message.
std::optional<PngPixels> decodePng(std::span<const uint8_t> file, std::string& error);

} // namespace miravelt
