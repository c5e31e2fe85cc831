#pragma once
// Any PNG image made into a picture, a block or a pattern. An export of
// MIRAVELT's own, in either shape, gives its grid back as it was. Any other
// image is fitted (the default): scaled, its shape kept with the picture's
// 5:9 pixel taken into account (and its own pixel shape where its pHYs says
// one), to fill the picture, centred between bars; a block or pattern keeps
// one image pixel a column and is only made smaller where it would not fit.
// Or it is cropped: pixels one for one from the top-left corner, the rest of
// a picture the bars' colour. Transparency is laid over a background colour.
// The colours come from a dithering; Auto takes the nearest colour when every
// pixel is already one of the eight, Floyd-Steinberg otherwise.

#include "hosts/common/color_grid.h"
#include "hosts/common/eight_color_dither.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

struct ImportOptions {
    bool crop = false;
    Dither dither = Dither::Auto;
    uint32_t background = 0x000000; // 0xRRGGBB under transparent pixels
    uint8_t bars = 0;               // the colour number around a fitted or smaller picture
};

struct ImportResult {
    std::optional<ColorGrid> grid;
    std::string error;                 // when there is no grid
    std::vector<std::string> warnings; // what was cropped, padded, scaled or changed in colour
    bool recognised = false;           // an export of this kind given back as it was
    uint64_t cropped = 0;              // image pixels left out
    uint64_t padded = 0;               // grid pixels the image does not cover
    uint64_t changed = 0;              // grid pixels whose colour is not the (scaled) image's
};

ImportResult importPng(std::span<const uint8_t> png, FileKind kind, const ImportOptions& options);

// The same for an image already read (the web page has the browser read it).
struct PngPixels;
ImportResult importPngPixels(const PngPixels& image, FileKind kind, const ImportOptions& options);

} // namespace miravelt
