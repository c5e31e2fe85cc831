#include "hosts/common/png_export.h"

#include "hosts/common/export_shape.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"
#include "platform/video/screen_scaler.h"

namespace miravelt {

namespace {

// The rows `scale` times as wide: each four bits `scale` times over.
std::vector<uint8_t> widenedRows(const PackedGrid& grid, int scale) {
    const int width = grid.width * scale;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(grid.height));
    for (int y = 0; y < grid.height; ++y) {
        const uint8_t* from = grid.rows.data() + grid.rowBytes() * static_cast<std::size_t>(y);
        uint8_t* out = rows.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const int column = x / scale;
            const int color = from[column / 2] >> (column % 2 == 0 ? 4 : 0) & 0xF;
            out[x / 2] |= static_cast<uint8_t>(color << (x % 2 == 0 ? 4 : 0));
        }
    }
    return rows;
}

} // namespace

std::optional<std::vector<uint8_t>> exportPng(FileKind kind, PackedGrid grid, const ExportOptions& options,
                                              std::string& error) {
    if (options.scale < 1 || options.scale > LargestPngScale) {
        error = "the scale is 1 to 10";
        return {};
    }
    IndexedImage image;
    // Eight colours take four bits an index: the grid's packed rows are the image's.
    image.bitsPerIndex = 4;
    image.texts.push_back({GridTextKeyword, gridText(kind, grid.width, grid.height, grid.corners)});
    if (options.exact) {
        image.width = grid.width;
        image.height = grid.height;
        image.pixelsPerUnitX = PixelShapeDown;
        image.pixelsPerUnitY = PixelShapeAcross;
    } else {
        const ImageSize size = screenShapeSize(grid.width, grid.height, options.scale);
        image.width = size.w;
        image.height = size.h;
        // Each grid row once, a whole scale across; the image's rows name theirs by the nearest rule.
        image.rowOf.resize(static_cast<std::size_t>(size.h));
        for (int y = 0; y < size.h; ++y)
            image.rowOf[static_cast<std::size_t>(y)] =
                static_cast<uint32_t>(nearestSourcePixel(y, size.h, grid.height));
    }
    image.indices =
        options.exact || options.scale == 1 ? std::move(grid.rows) : widenedRows(grid, options.scale);
    for (int c = 0; c < 8; ++c) image.palette.push_back(colorRgb(c));
    return encodeIndexedPng(image, error);
}

std::optional<std::vector<uint8_t>> exportPng(FileKind kind, const ColorGrid& grid,
                                              const ExportOptions& options, std::string& error) {
    return exportPng(kind, packedGridOf(grid), options, error);
}

} // namespace miravelt
