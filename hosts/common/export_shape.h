#pragma once
// The two shapes a grid of picture pixels takes in a PNG. Exact: one image
// pixel a picture pixel, 720 x 300 for a picture, the pixel's shape only
// recorded (9:5). Screen: as the window shows it, each picture pixel a whole
// block of image pixels by the window's nearest rule, `scale` pixels wide and
// 1.8 x scale high on average: 720 x 540 at scale 1 for a picture, 4:3.

#include "hosts/common/color_grid.h"
#include "platform/host/png_image.h"

#include <optional>

namespace miravelt {

// A picture pixel is 9/5 as high as wide.
inline constexpr int PixelShapeAcross = 5;
inline constexpr int PixelShapeDown = 9;
inline constexpr int LargestPngScale = 10;

struct ImageSize {
    int w = 0;
    int h = 0;
    bool operator==(const ImageSize&) const = default;
};

// The screen shape's size of a grid: columns x scale, rows x 1.8 x scale rounded.
ImageSize screenShapeSize(int columns, int rows, int scale);
// The largest screen-shape image of a grid within `longest` pixels on its longer side (at least 1 x 1).
ImageSize fittedScreenSize(int columns, int rows, int longest);

// The grid drawn at any size by the nearest rule: the colour numbers of size.w x size.h pixels.
std::vector<uint8_t> gridAtSize(const ColorGrid& grid, ImageSize size);

// A PNG that is an export of a grid of this kind in either shape (at any
// scale, with corners for a block when its text says them), every pixel
// opaque, of the eight colours and its block of one colour, gives that grid
// back; any other image nothing.
std::optional<ColorGrid> recogniseExport(const PngPixels& image, FileKind kind);

// The colour number of 0xRRGGBB when it is one of the eight colours, else -1.
int eightColorNumber(uint32_t rgb);

} // namespace miravelt
