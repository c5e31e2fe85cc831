// The PNG services of platform/host (png_writer, png_image, printed_page_png)
// for the WebAssembly builds, which have no libpng: written with stored
// deflate blocks; reading a PNG is refused.

#include "platform/host/host_file.h"
#include "platform/host/host_files.h"
#include "platform/host/png_image.h"
#include "platform/host/png_writer.h"
#include "platform/host/printed_page_png.h"
#include "platform/host/web/stored_png.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> encodePng(std::span<const uint32_t> pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
        return std::nullopt;
    StoredPngLayout layout;
    layout.width = width;
    layout.height = height;
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        rows.insert(rows.end(), {static_cast<uint8_t>(pixels[i] >> 16), static_cast<uint8_t>(pixels[i] >> 8),
                                 static_cast<uint8_t>(pixels[i])});
    return encodeStoredPng(layout, rows);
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

std::optional<std::vector<uint8_t>> encodeIndexedPng(const IndexedImage& image, std::string& error) {
    StoredPngLayout layout;
    layout.width = image.width;
    layout.height = image.height;
    layout.kind = StoredPngKind::Indexed;
    layout.palette = image.palette;
    layout.unitsAcross = image.pixelsPerUnitX;
    layout.unitsDown = image.pixelsPerUnitY;
    auto file = encodeStoredPng(layout, image.indices);
    if (!file) error = "cannot encode the image as PNG";
    return file;
}

std::optional<RgbImage> decodePng(std::span<const uint8_t>, int, int, std::string& error) {
    error = "this build reads no PNG files (it has no libpng)";
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> encodePrintedPagePng(const PrintedPage& page, std::string& error) {
    StoredPngLayout layout;
    layout.width = page.width();
    layout.height = page.height();
    layout.bitDepth = 1;
    layout.kind = StoredPngKind::Gray;
    // Dots a metre, rounded: 120 and 72 an inch.
    layout.unitsAcross = 4724;
    layout.unitsDown = 2835;
    layout.unitIsMetre = true;
    const std::size_t rowBytes = storedPngRowBytes(layout);
    std::vector<uint8_t> rows;
    rows.reserve(rowBytes * static_cast<std::size_t>(std::max(page.height(), 0)));
    for (int y = 0; y < page.height(); ++y) {
        // Grey 1 is white: a dot clears its bit, and the bits past the width stay white.
        const std::span<const uint8_t> dots = page.row(y);
        for (std::size_t i = 0; i < rowBytes; ++i) rows.push_back(static_cast<uint8_t>(~dots[i]));
    }
    auto file = encodeStoredPng(layout, rows);
    if (!file) error = "cannot make the PNG of the page";
    return file;
}

bool writePrintedPagePng(const std::filesystem::path& path, const PrintedPage& page, std::string& error) {
    const auto bytes = encodePrintedPagePng(page, error);
    return bytes && writeHostFile(path, *bytes, error);
}

} // namespace miravelt
