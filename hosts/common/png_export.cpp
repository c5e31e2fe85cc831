#include "hosts/common/png_export.h"

#include "hosts/common/export_shape.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> exportPng(FileKind kind, const ColorGrid& grid,
                                              const ExportOptions& options, std::string& error) {
    if (options.scale < 1 || options.scale > LargestPngScale) {
        error = "the scale is 1 to 10";
        return {};
    }
    IndexedImage image;
    if (options.exact) {
        image.width = grid.width;
        image.height = grid.height;
        image.indices = grid.colors;
        image.pixelsPerUnitX = PixelShapeDown;
        image.pixelsPerUnitY = PixelShapeAcross;
    } else {
        const ImageSize size = screenShapeSize(grid.width, grid.height, options.scale);
        image.width = size.w;
        image.height = size.h;
        image.indices = gridAtSize(grid, size);
    }
    for (int c = 0; c < 8; ++c) image.palette.push_back(colorRgb(c));
    image.texts.push_back({GridTextKeyword, gridText(kind, grid)});
    return encodeIndexedPng(image, error);
}

} // namespace miravelt
