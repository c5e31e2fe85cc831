#pragma once
// PNG images in memory, through libpng: an indexed image written, any PNG
// read as RGB.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;  // width x height, row by row
    std::vector<uint32_t> palette; // 0xAARRGGBB; the alpha is not written
    // How many pixels make one unit across and down (the pixel's shape), 0 for none.
    uint32_t pixelsPerUnitX = 0;
    uint32_t pixelsPerUnitY = 0;
};

// An 8-bit indexed PNG file; nothing and a message on failure.
std::optional<std::vector<uint8_t>> encodeIndexedPng(const IndexedImage& image, std::string& error);

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, a transparent pixel laid on black
};

// Reads a whole PNG file of any kind but keeps only its top-left
// keepWidth x keepHeight pixels. A file that is cut short, broken or larger
// than 16,384 pixels either way gives nothing and a message.
std::optional<RgbImage> decodePng(std::span<const uint8_t> file, int keepWidth, int keepHeight,
                                  std::string& error);

} // namespace miravelt
