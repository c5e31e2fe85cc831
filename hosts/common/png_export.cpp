/*
 * Checks the scale and the grid, fills an IndexedImage and hands it to encodeIndexedPng. The exact
 * form moves the packed rows over as they are; the screen's shape widens them by the scale but
 * gains its height only through rowOf, which names grid rows again. A ColorGrid is packed first
 * and then goes the same way.
 */
#include "hosts/common/png_export.h"

#include "hosts/common/export_shape.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"
#include "platform/video/screen_scaler.h"

namespace miravelt {

namespace {

// The rows `scale` times as wide: each index `scale` times over.
std::vector<uint8_t> widenedRows(const PackedGrid& grid, int scale) {
    const int width = grid.width * scale;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * grid.bits + 7) / 8;
    std::vector<uint8_t> rows(rowBytes * static_cast<std::size_t>(grid.height));
    for (int y = 0; y < grid.height; ++y) {
        uint8_t* out = rows.data() + rowBytes * static_cast<std::size_t>(y);
        // The vector starts at zero, so OR is enough. The leftmost index takes the highest bits:
        // with 2 bits, x = 5 falls in byte 1, shifted left by 4.
        for (int x = 0; x < width; ++x)
            out[x * grid.bits / 8] |=
                static_cast<uint8_t>(grid.indexAt(x / scale, y) << (8 - grid.bits - x * grid.bits % 8));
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
    // Bit counts that divide 8 keep an index within one byte, which widenedRows relies on.
    if ((grid.bits != 1 && grid.bits != 2 && grid.bits != 4) || grid.colors.empty() || grid.width < 1 ||
        grid.height < 1 || grid.rows.size() != grid.rowBytes() * static_cast<std::size_t>(grid.height)) {
        error = "no grid to write";
        return {};
    }
    IndexedImage image;
    // The grid's indices are the image's, its rows the image's rows.
    image.bitsPerIndex = grid.bits;
    image.texts.push_back({GridTextKeyword, gridText(kind, grid.width, grid.height, grid.corners)});
    if (options.exact) {
        image.width = grid.width;
        image.height = grid.height;
        // Pixels per unit run opposite to pixel size, hence the crossed names: a pixel 9 high and
        // 5 wide has 9 to the unit across and 5 down.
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
    // Moving empties grid.rows, so the size check has to come before this.
    image.indices =
        options.exact || options.scale == 1 ? std::move(grid.rows) : widenedRows(grid, options.scale);
    for (const uint8_t color : grid.colors) image.palette.push_back(colorRgb(color));
    return encodeIndexedPng(image, error);
}

std::optional<std::vector<uint8_t>> exportPng(FileKind kind, const ColorGrid& grid,
                                              const ExportOptions& options, std::string& error) {
    return exportPng(kind, packedGridOf(grid), options, error);
}

} // namespace miravelt
