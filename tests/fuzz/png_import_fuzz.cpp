// fuzz options: -max_len=100000
//
// The PNG import (--from-png) on any file, as a picture, a block and a
// pattern, fitted and cropped: importPng refuses it with a message, or gives
// a grid of the kind's size in the eight colours that makes a valid file of
// the kind, the same grid again when read back. Cropped with the nearest
// colour, every pixel of the image's top-left corner keeps the colour nearest
// its own and the rest is the bars. An export the import knows again comes
// back the same through an export of its own.

#include "fuzz_support.h"
#include "hosts/common/color_grid.h"
#include "hosts/common/png_export.h"
#include "hosts/common/png_import.h"
#include "platform/host/png_image.h"
#include "platform/video/screen_renderer.h"

#include <string>
#include <vector>

using namespace miravelt;

namespace {

// Only images of at most this many pixels go through every kind and way; larger ones only as a fitted
// picture. Those the reader takes above the last limit (it takes up to 64 Mi pixels) are left out:
// they need more memory than a fuzzing run has, and their size is all they add.
constexpr uint64_t EveryWayPixels = 512 * 512;
constexpr uint64_t FuzzedPixels = uint64_t{1} << 24;
constexpr uint64_t ComparedPixels = 2048 * 2048;

FUZZ_CHECKER bool sameGrid(const ColorGrid& a, const ColorGrid& b) {
    return a.width == b.width && a.height == b.height && a.colors == b.colors;
}

FUZZ_CHECKER bool gridFitsItsKind(const ColorGrid& grid, FileKind kind) {
    const GridLimits limits = gridLimits(kind);
    if (grid.width < 1 || grid.height < 1 || grid.width > limits.width || grid.height > limits.height)
        return false;
    if (limits.fixed && (grid.width != limits.width || grid.height != limits.height)) return false;
    if (grid.colors.size() != static_cast<std::size_t>(grid.width) * grid.height) return false;
    for (uint8_t c : grid.colors)
        if (c > 7) return false;
    return true;
}

// Each channel on from 128: the nearest of the eight colours.
FUZZ_CHECKER uint8_t nearestOf(uint32_t rgb) {
    return static_cast<uint8_t>(((rgb >> 16 & 0xFF) >= 128 ? 2 : 0) | ((rgb >> 8 & 0xFF) >= 128 ? 4 : 0) |
                                ((rgb & 0xFF) >= 128 ? 1 : 0));
}

FUZZ_CHECKER bool croppedAsTheImage(const ColorGrid& grid, const PngPixels& image, uint8_t bars) {
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const uint8_t got = grid.at(x, y);
            if (x >= image.width || y >= image.height) {
                if (got != bars) return false;
                continue;
            }
            const uint32_t p = image.argb[static_cast<std::size_t>(y) * image.width + x];
            if (p >> 24 == 0xFF && got != nearestOf(p)) return false;
        }
    return true;
}

void importEachWay(std::span<const uint8_t> file, FileKind kind, bool crop, const PngPixels* image) {
    ImportOptions options;
    options.crop = crop;
    options.dither = crop ? Dither::Nearest : Dither::Auto;
    options.bars = 3;
    options.background = 0x123456;
    const ImportResult result = importPng(file, kind, options);
    if (!result.grid) {
        FUZZ_CHECK(!result.error.empty());
        return;
    }
    const ColorGrid& grid = *result.grid;
    FUZZ_CHECK(gridFitsItsKind(grid, kind));
    const auto bytes = fileOfGrid(kind, grid);
    FUZZ_CHECK(bytes.has_value());
    std::string error;
    const auto back = gridOfFile(kind, *bytes, error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(sameGrid(*back, grid));
    if (crop && image && !result.recognised) FUZZ_CHECK(croppedAsTheImage(grid, *image, options.bars));
    if (result.recognised) {
        const auto again = exportPng(kind, grid, {3, false}, error);
        FUZZ_CHECK(again.has_value());
        const ImportResult reread = importPng(*again, kind, {});
        FUZZ_CHECK(reread.grid && reread.recognised && sameGrid(*reread.grid, grid));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    // The header's size (always the first chunk) says how much work the image is.
    uint64_t pixels = ~uint64_t{0};
    if (size >= 24) {
        const auto word = [&](std::size_t at) {
            return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
                   data[at + 3];
        };
        pixels = uint64_t{word(16)} * word(20);
        const bool taken =
            word(16) <= PngLargestSide && word(20) <= PngLargestSide && pixels <= PngLargestPixels;
        if (taken && pixels > FuzzedPixels) return 0;
    }
    if (pixels > EveryWayPixels) {
        importEachWay(file, FileKind::Picture, false, nullptr);
        return 0;
    }
    std::string error;
    const auto image = pixels <= ComparedPixels ? decodePng(file, error) : std::nullopt;
    for (const FileKind kind : {FileKind::Picture, FileKind::Block, FileKind::Pattern})
        for (const bool crop : {false, true}) importEachWay(file, kind, crop, image ? &*image : nullptr);
    return 0;
}
