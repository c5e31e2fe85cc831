#include "hosts/common/export_shape.h"

#include "platform/video/screen_renderer.h"
#include "platform/video/screen_scaler.h"

#include <algorithm>

namespace miravelt {

namespace {

int roundedRatio(int64_t numerator, int64_t denominator) {
    return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

// The grid of an image of eight colours read at the given shape, when every
// image pixel has the colour of the picture pixel the nearest rule gives it.
std::optional<ColorGrid> gridAtShape(const std::vector<int>& colors, int imageWidth, int imageHeight,
                                     int columns, int rows) {
    std::vector<int> columnOf(static_cast<std::size_t>(imageWidth)),
        rowOf(static_cast<std::size_t>(imageHeight));
    for (int x = 0; x < imageWidth; ++x) columnOf[x] = nearestSourcePixel(x, imageWidth, columns);
    for (int y = 0; y < imageHeight; ++y) rowOf[y] = nearestSourcePixel(y, imageHeight, rows);
    ColorGrid grid{columns, rows, std::vector<uint8_t>(static_cast<std::size_t>(columns) * rows, 0xFF), {}};
    for (int y = 0; y < imageHeight; ++y)
        for (int x = 0; x < imageWidth; ++x) {
            const int c = colors[static_cast<std::size_t>(y) * imageWidth + x];
            uint8_t& cell = grid.colors[static_cast<std::size_t>(rowOf[y]) * columns + columnOf[x]];
            if (cell == 0xFF)
                cell = static_cast<uint8_t>(c);
            else if (cell != c)
                return {};
        }
    // Every picture pixel is shown at a scale of 1 or more, so none is left out.
    if (std::find(grid.colors.begin(), grid.colors.end(), uint8_t{0xFF}) != grid.colors.end()) return {};
    return grid;
}

} // namespace

int eightColorNumber(uint32_t rgb) {
    for (int c = 0; c < 8; ++c)
        if ((colorRgb(c) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return c;
    return -1;
}

ImageSize screenShapeSize(int columns, int rows, int scale) {
    return {columns * scale,
            std::max(1, roundedRatio(int64_t{rows} * PixelShapeDown * scale, PixelShapeAcross))};
}

ImageSize fittedScreenSize(int columns, int rows, int longest) {
    // The grid's shape in units of a fifth of a pixel's width: 5 columns across, 9 rows down.
    const int64_t across = int64_t{columns} * PixelShapeAcross, down = int64_t{rows} * PixelShapeDown;
    if (across >= down) return {longest, std::max(1, roundedRatio(down * longest, across))};
    return {std::max(1, roundedRatio(across * longest, down)), longest};
}

std::vector<uint8_t> gridAtSize(const ColorGrid& grid, ImageSize size) {
    std::vector<uint8_t> out(static_cast<std::size_t>(size.w) * size.h);
    std::vector<int> columnOf(static_cast<std::size_t>(size.w));
    for (int x = 0; x < size.w; ++x) columnOf[x] = nearestSourcePixel(x, size.w, grid.width);
    for (int y = 0; y < size.h; ++y) {
        const int row = nearestSourcePixel(y, size.h, grid.height);
        for (int x = 0; x < size.w; ++x)
            out[static_cast<std::size_t>(y) * size.w + x] = grid.at(columnOf[x], row);
    }
    return out;
}

std::optional<ColorGrid> recogniseExport(const PngPixels& image, FileKind kind) {
    // What the export says of itself; without it a picture's sizes are known,
    // and a block or pattern is taken one for one when its pHYs gives the pixel's shape.
    std::optional<GridText> said;
    for (const PngText& t : image.texts)
        if (t.keyword == GridTextKeyword && (said = gridOfText(t.text))) break;
    if (said && said->kind != kind) return {};
    const GridLimits limits = gridLimits(kind);
    const bool pixelShape =
        image.pixelsPerUnitX * PixelShapeAcross == image.pixelsPerUnitY * PixelShapeDown &&
        image.pixelsPerUnitX != 0;
    int columns = 0, rows = 0;
    if (said) {
        columns = said->width;
        rows = said->height;
    } else if (limits.fixed) {
        columns = limits.width;
        rows = limits.height;
    } else if (pixelShape && image.width <= limits.width && image.height <= limits.height) {
        columns = image.width;
        rows = image.height;
    } else {
        return {};
    }
    const bool exact = image.width == columns && image.height == rows;
    const int scale = image.width / columns;
    const bool screen = !exact && scale >= 1 && scale <= LargestPngScale && image.width % columns == 0 &&
                        screenShapeSize(columns, rows, scale) == ImageSize{image.width, image.height};
    if (!exact && !screen) return {};

    std::vector<int> colors(image.argb.size());
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (image.argb[i] >> 24 != 0xFF || (colors[i] = eightColorNumber(image.argb[i])) < 0) return {};
    auto grid = gridAtShape(colors, image.width, image.height, columns, rows);
    if (grid && said) grid->corners = said->corners;
    return grid;
}

} // namespace miravelt
