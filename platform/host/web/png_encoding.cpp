// The encodings of platform/host's PNG services (png_writer, png_image,
// printed_page_png) for the WebAssembly builds, which have no libpng: PNG
// files made in stored deflate blocks; reading a PNG is refused. Nothing here
// touches a file, so that the page builds it too.

#include "platform/host/png_image.h"
#include "platform/host/png_writer.h"
#include "platform/host/printed_page_png.h"
#include "platform/host/web/stored_png.h"

#include <algorithm>
#include <cstring>

namespace miravelt {

// Compression is libpng's business: every effort gives the same stored blocks.
std::optional<std::vector<uint8_t>> encodePng(std::span<const uint32_t> pixels, int width, int height,
                                              PngEffort) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
        return std::nullopt;
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        rows.insert(rows.end(), {static_cast<uint8_t>(pixels[i] >> 16), static_cast<uint8_t>(pixels[i] >> 8),
                                 static_cast<uint8_t>(pixels[i])});
    return encodeStoredPng(layout, rows);
}

std::optional<std::vector<uint8_t>> encodeIndexedPng(const IndexedImage& image, std::string& error) {
    if (!indexedRowsAreWhole(image) || image.palette.empty() ||
        image.palette.size() > (std::size_t{1} << image.bitsPerIndex)) {
        error = "no image to write";
        return {};
    }
    PngLayout layout;
    layout.width = image.width;
    layout.height = image.height;
    layout.bitDepth = image.bitsPerIndex;
    layout.kind = PngColorType::Indexed;
    layout.palette = image.palette;
    layout.unitsAcross = image.pixelsPerUnitX;
    layout.unitsDown = image.pixelsPerUnitY;
    for (const PngText& t : image.texts) {
        if (t.keyword.empty() || t.keyword.size() > 79) {
            error = "a PNG text keyword has 1 to 79 characters";
            return {};
        }
        layout.texts.emplace_back(t.keyword, t.text);
    }
    // Stored blocks hold every row as it is.
    std::vector<uint8_t> rows;
    if (!image.rowOf.empty()) {
        const std::size_t rowBytes = indexRowBytes(image);
        rows.reserve(rowBytes * image.rowOf.size());
        for (uint32_t row : image.rowOf) {
            const auto at = image.indices.begin() + static_cast<std::ptrdiff_t>(rowBytes * row);
            rows.insert(rows.end(), at, at + static_cast<std::ptrdiff_t>(rowBytes));
        }
    }
    auto file = encodeStoredPng(layout, image.rowOf.empty() ? image.indices : rows);
    if (!file) error = "cannot encode the image as PNG";
    return file;
}

std::optional<PngPixels> decodePng(std::span<const uint8_t> file, std::string& error) {
    static constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < 8 || std::memcmp(file.data(), Signature, 8) != 0)
        error = "not a PNG file";
    else
        error = "reading PNG files is not available in this build (it has no libpng)";
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> encodePrintedPagePng(const PrintedPage& page, std::string& error,
                                                         PageShape shape) {
    const bool dotsOnly = shape == PageShape::Dots;
    PngLayout layout;
    layout.width = page.width();
    layout.height = dotsOnly ? page.height() : trueProportionRows(page.height());
    layout.bitDepth = 1;
    layout.kind = PngColorType::Gray;
    // Pixels a metre, rounded: 120 an inch across, and 72 or 120 down.
    layout.unitsAcross = 4724;
    layout.unitsDown = dotsOnly ? 2835 : 4724;
    layout.unitIsMetre = true;
    const std::size_t rowBytes = pngRowBytes(layout);
    std::vector<uint8_t> rows;
    rows.reserve(rowBytes * static_cast<std::size_t>(std::max(layout.height, 0)));
    for (int y = 0; y < layout.height; ++y) {
        // Grey 1 is white: a dot clears its bit, and the bits past the width stay white.
        // The dot row under the pixel's middle, (y + 1/2) / 120 inch down.
        const int dotRow = dotsOnly ? y
                                    : std::min(page.height() - 1,
                                               static_cast<int>((2 * int64_t{y} + 1) * PageDotsPerInchDown /
                                                                (2 * PageDotsPerInchAcross)));
        const std::span<const uint8_t> dots = page.row(dotRow);
        for (std::size_t i = 0; i < rowBytes; ++i) rows.push_back(static_cast<uint8_t>(~dots[i]));
    }
    auto file = encodeStoredPng(layout, rows);
    if (!file) error = "cannot make the PNG of the page";
    return file;
}

} // namespace miravelt
