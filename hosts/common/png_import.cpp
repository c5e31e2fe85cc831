/*
 * Decodes a PNG and turns its pixels into a grid of the eight colours. An export that is
 * recognised returns at once; otherwise a Layout from fitted or cropped steers the resampling, the
 * part the image covers is dithered alone, and the result is laid into a grid filled with the
 * bars' colour. The counts of padded, cropped and changed pixels then become the warnings. A
 * failed decoding or resampling returns with no grid.
 */
#include "hosts/common/png_import.h"

#include "hosts/common/color_names.h"
#include "hosts/common/export_shape.h"
#include "platform/host/image_resampler.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"

#include <algorithm>
#include <cmath>

namespace miravelt {

namespace {

std::string withCommas(uint64_t n) {
    std::string digits = std::to_string(n);
    // Working from the right keeps the positions still to come valid: 1234567 gets a comma at 4,
    // then at 1, giving 1,234,567. Three digits or fewer get none.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// Every pixel one of the eight colours as it will be shown: opaque, or
// wholly transparent over a background of the eight.
bool eightColorsOnly(const PngPixels& image, uint32_t background) {
    // A wholly transparent pixel shows the background, so its own colour is not looked at. A
    // partly transparent one fails even if its colour is one of the eight, since it would be
    // mixed.
    const bool backgroundIsOne = eightColorNumber(background) >= 0;
    for (uint32_t p : image.argb) {
        const uint32_t alpha = p >> 24;
        if (alpha == 0 ? !backgroundIsOne : alpha != 0xFF || eightColorNumber(p) < 0) return false;
    }
    return true;
}

// How tall an image pixel is for its width, from pHYs; 1 without one or for a shape beyond reason.
double pixelHeightForWidth(const PngPixels& image) {
    if (image.pixelsPerUnitX == 0 || image.pixelsPerUnitY == 0) return 1;
    // More pixels to the unit across than down means tall pixels: 9 across and 5 down give 1.8.
    const double ratio = static_cast<double>(image.pixelsPerUnitX) / image.pixelsPerUnitY;
    return ratio >= 1.0 / 16 && ratio <= 16 ? ratio : 1;
}

// A cropped image keeps its full size in `place`, so it can reach past the grid; importPngPixels
// cuts it to what fits.
struct Layout {
    int columns = 0; // the grid's size
    int rows = 0;
    ImagePlace place; // where the image lies in it
};

// A size of 0 or more rounded to the nearest whole, halves up, as lround does
// (here, so that the program needs nothing of the maths library).
int rounded(double size) {
    const auto whole = static_cast<int>(size);
    return size - whole >= 0.5 ? whole + 1 : whole;
}

// With fixed limits of 720 x 300 and 5:9 pixels, the room is 720 x 540 column widths. A square
// image of 1000 x 1000 then scales by 0.54 to 540 columns and 300 rows, and lies at x = 90, y = 0.
Layout fitted(const PngPixels& image, const GridLimits& limits) {
    // In widths of a picture pixel: the image's size as shown, and the room for it.
    const double shownWidth = image.width, shownHeight = image.height * pixelHeightForWidth(image);
    const double roomWidth = limits.width,
                 roomHeight = static_cast<double>(limits.height) * PixelShapeDown / PixelShapeAcross;
    double scale = std::min(roomWidth / shownWidth, roomHeight / shownHeight);
    // Without a fixed size a small image is not enlarged.
    if (!limits.fixed) scale = std::min(scale, 1.0);
    // The lower bound keeps a very flat image alive: 2000 x 1 in that room would round to 0 rows.
    const int w = std::clamp(rounded(shownWidth * scale), 1, limits.width);
    const int h =
        std::clamp(rounded(shownHeight * scale * PixelShapeAcross / PixelShapeDown), 1, limits.height);
    if (!limits.fixed) return {w, h, {0, 0, w, h}};
    // An odd remainder leaves the extra column or row of bar at the right or bottom.
    return {limits.width, limits.height, {(limits.width - w) / 2, (limits.height - h) / 2, w, h}};
}

// Pixel shape plays no part here, as pixels are taken one for one. A grid that is not fixed
// shrinks to a smaller image, so only a fixed one can need padding.
Layout cropped(const PngPixels& image, const GridLimits& limits) {
    const int columns = limits.fixed ? limits.width : std::min(image.width, limits.width);
    const int rows = limits.fixed ? limits.height : std::min(image.height, limits.height);
    return {columns, rows, {0, 0, image.width, image.height}};
}

} // namespace

ImportResult importPng(std::span<const uint8_t> png, FileKind kind, const ImportOptions& options) {
    ImportResult result;
    const auto image = decodePng(png, result.error);
    if (!image) return result;
    return importPngPixels(*image, kind, options);
}

ImportResult importPngPixels(const PngPixels& pixels, FileKind kind, const ImportOptions& options) {
    ImportResult result;
    const PngPixels* const image = &pixels;
    // This comes before any scaling, which would lose the exact grid. When cropping, the grid is
    // taken only if it has the image's own size: an export in the screen's shape has more rows
    // than its grid, and one for one means those rows as they stand.
    if (auto grid = recogniseExport(*image, kind);
        grid && (!options.crop || (grid->width == image->width && grid->height == image->height))) {
        result.grid = std::move(grid);
        result.recognised = true;
        return result;
    }

    const GridLimits limits = gridLimits(kind);
    const Layout layout = options.crop ? cropped(*image, limits) : fitted(*image, limits);
    ResampleRequest request;
    request.argb = image->argb;
    request.width = image->width;
    request.height = image->height;
    request.targetWidth = layout.columns;
    request.targetHeight = layout.rows;
    request.place = layout.place;
    request.fill = colorRgb(options.bars) & 0xFFFFFF;
    request.background = options.background;
    request.resampling = options.crop ? Resampling::OneForOne : Resampling::Smooth;
    const auto target = resampleImage(request, result.error);
    if (!target) return result;

    // The part of the grid the image covers is dithered; the rest is the bars.
    const int left = layout.place.x, top = layout.place.y;
    // Fitted, this is the whole place. Cropped, 1000 x 200 on a 720 x 300 grid gives 720 x 200,
    // with 72,000 pixels padded and 56,000 cropped.
    const int w = std::min(layout.place.w, layout.columns - left),
              h = std::min(layout.place.h, layout.rows - top);
    // A copy without the bars keeps Floyd-Steinberg from carrying colour error between them and
    // the image.
    std::vector<uint32_t> covered(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(target->begin() + static_cast<std::ptrdiff_t>(top + y) * layout.columns + left, w,
                    covered.begin() + static_cast<std::ptrdiff_t>(y) * w);
    // Auto judges the image before scaling, so smoothed edges between two of the eight colours
    // still go to the nearest one.
    const Dither dither = options.dither != Dither::Auto                ? options.dither
                          : eightColorsOnly(*image, options.background) ? Dither::Nearest
                                                                        : Dither::FloydSteinberg;
    const std::vector<uint8_t> colors = ditherToEightColors(covered, w, h, dither);

    ColorGrid grid{layout.columns,
                   layout.rows,
                   std::vector<uint8_t>(static_cast<std::size_t>(layout.columns) * layout.rows, options.bars),
                   {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            grid.colors[static_cast<std::size_t>(top + y) * layout.columns + left + x] = colors[i];
            // Compared with the scaled pixel and not the source's; the mask leaves the alpha byte
            // out.
            result.changed += (colorRgb(colors[i]) & 0xFFFFFF) != (covered[i] & 0xFFFFFF);
        }

    // Widened to 64 bits before multiplying, so that large sides cannot overflow an int.
    const uint64_t total =
        uint64_t{static_cast<uint32_t>(layout.columns)} * static_cast<uint32_t>(layout.rows);
    result.padded = total - uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h);
    const std::string bars = std::string(colorName(options.bars));
    if (options.crop) {
        result.cropped =
            uint64_t{static_cast<uint32_t>(image->width)} * static_cast<uint32_t>(image->height) -
            uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h);
        if (result.cropped)
            result.warnings.push_back(
                "the image's " + sizeText(image->width, image->height) + " pixels cut to " + sizeText(w, h) +
                " from the top-left: " + withCommas(result.cropped) + " pixels cropped");
        if (result.padded)
            result.warnings.push_back("the image covers " + sizeText(w, h) + " of " +
                                      sizeText(layout.columns, layout.rows) + ": " +
                                      withCommas(result.padded) + " pixels padded with " + bars);
    } else if (w != image->width || h != image->height || result.padded) {
        std::string text = "scaled from " + sizeText(image->width, image->height) + " to " + sizeText(w, h) +
                           " picture pixels";
        if (result.padded) text += ", centred: " + withCommas(result.padded) + " pixels of " + bars + " bars";
        result.warnings.push_back(text);
    }
    if (result.changed)
        result.warnings.push_back(withCommas(result.changed) + " of " + withCommas(uint64_t{covered.size()}) +
                                  " pixels changed in colour (" + ditherName(dither) + ")");
    grid.corners.reset();
    result.grid = std::move(grid);
    return result;
}

} // namespace miravelt
