// The indexed PNG files of png_image, written through deflated_png (zlib, or
// stored blocks in the WebAssembly builds); apart from png_image's reading,
// which needs libpng, so that every build has them.

#include "platform/host/deflated_png.h"
#include "platform/host/png_image.h"

namespace miravelt {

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
    // An image of eight colours is long runs and repeated rows, which runs
    // find at a fraction of the time of zlib's matches of any length, in
    // files as small for drawings and smaller for dense pictures.
    auto file =
        encodeDeflatedPng(layout, image.indices, image.rowOf, PngFilters::RepeatsUp, PngCompression::Runs);
    if (!file) error = "out of memory";
    return file;
}

} // namespace miravelt
