/*
 * Makes a small PNG of a grid, and wraps that in a command that reads the input file and writes
 * the result. An image at least as wide as the grid is written with a palette; a narrower one is
 * resampled in full colour. In the command, each step runs only if the one before it succeeded,
 * and writing comes last.
 */
#include "hosts/common/thumbnail.h"

#include "hosts/common/export_shape.h"
#include "platform/host/host_files.h"
#include "platform/host/image_resampler.h"
#include "platform/host/png_image.h"
#include "platform/host/png_writer.h"
#include "platform/video/screen_renderer.h"

namespace miravelt {

std::optional<std::vector<uint8_t>> thumbnailPng(const ColorGrid& grid, int size, std::string& error) {
    if (size < 1 || size > LargestThumbnailSize) {
        error = "the size is 1 to " + std::to_string(LargestThumbnailSize);
        return {};
    }
    const ImageSize shown = fittedScreenSize(grid.width, grid.height, size);
    if (shown.w >= grid.width) {
        IndexedImage image{shown.w, shown.h, gridAtSize(grid, shown), {}, 0, 0, {}, 8, {}};
        // The palette follows the colour numbers, so a grid colour serves directly as the 8-bit
        // index.
        for (int c = 0; c < 8; ++c) image.palette.push_back(colorRgb(c));
        return encodeIndexedPng(image, error);
    }
    // Smoothing mixes neighbouring pixels, which needs real colours: a mean of two colour numbers
    // would name an unrelated colour.
    std::vector<uint32_t> argb(grid.colors.size());
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = colorRgb(grid.colors[i]);
    ResampleRequest request;
    request.argb = argb;
    request.width = grid.width;
    request.height = grid.height;
    request.targetWidth = shown.w;
    request.targetHeight = shown.h;
    request.place = {0, 0, shown.w, shown.h};
    const auto pixels = resampleImage(request, error);
    if (!pixels) return {};
    auto png = encodePng(*pixels, shown.w, shown.h, PngEffort::Quickest);
    if (!png) error = "cannot encode the thumbnail";
    return png;
}

int runThumbnail(const std::filesystem::path& file, const std::filesystem::path& png, int size,
                 std::FILE* err) {
    // Whichever step fails fills this one message, and the paths of failure meet at the print
    // below.
    std::string error;
    const auto kind = fileKindOfName(file);
    std::optional<std::vector<uint8_t>> bytes;
    std::optional<ColorGrid> grid;
    std::optional<std::vector<uint8_t>> image;
    if (!kind) {
        error = "cannot tell from the name " + file.string() +
                " what kind of file it is: a picture .PIC, a block .BLK or a pattern .PAT";
    } else if ((bytes = readHostFile(file, largestFileBytes(*kind), error))) {
        // gridOfFile's message is worded to follow "is", so the file's name goes in front of it.
        if (!(grid = gridOfFile(*kind, *bytes, error)))
            error = file.string() + " is " + error;
        else if ((image = thumbnailPng(*grid, size, error)) &&
                 writeHostFile(png, *image, error, Durability::LeftToTheSystem))
            return 0;
    }
    std::fprintf(err, "miravelt: %s\n", error.c_str());
    return 2;
}

} // namespace miravelt
