/*
 * Turns a frame of 0xAARRGGBB pixels into packed RGB rows and hands them to encodeDeflatedPng,
 * with filter and compression chosen by the effort. writePng encodes first and touches the path
 * only when that has worked.
 */
#include "platform/host/png_writer.h"

#include "platform/host/deflated_png.h"
#include "platform/host/host_files.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> encodePng(std::span<const uint32_t> pixels, int width, int height,
                                              PngEffort effort) {
    // More pixels than needed are accepted and the rest ignored. The cast makes the product a
    // size_t, which two ints could overflow.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
        return std::nullopt;
    // Bit depth and kind keep their defaults, 8 and Rgb, which match the three bytes a pixel
    // below.
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    std::vector<uint8_t> rows(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // The alpha is dropped: 0xFF112233 becomes 11 22 33.
        rows[3 * i + 0] = static_cast<uint8_t>(pixels[i] >> 16);
        rows[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rows[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    // As libpng makes them: the quickest Sub filtered in runs, the smallest each row's filter chosen.
    return effort == PngEffort::Quickest
               ? encodeDeflatedPng(layout, rows, {}, PngFilters::Sub, PngCompression::Runs)
               : encodeDeflatedPng(layout, rows, {}, PngFilters::EachChosen, PngCompression::Smallest);
}

bool writePng(const std::filesystem::path& path, std::span<const uint32_t> pixels, int width, int height,
              std::string& error) {
    const auto file = encodePng(pixels, width, height);
    if (!file) {
        error = "cannot encode the screen as PNG";
        return false;
    }
    return writeFileReplacing(path, *file, error);
}

} // namespace miravelt
