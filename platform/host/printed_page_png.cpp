#include "platform/host/printed_page_png.h"

#include "platform/host/deflated_png.h"
#include "platform/host/host_files.h"

#include <algorithm>

namespace miravelt {

std::optional<std::vector<uint8_t>> encodePrintedPagePng(const PrintedPage& page, std::string& error,
                                                         PageShape shape) {
    const bool dotsOnly = shape == PageShape::Dots;
    PngLayout layout;
    layout.width = page.width();
    layout.height = dotsOnly ? page.height() : trueProportionRows(page.height());
    layout.bitDepth = 1;
    layout.kind = PngColorType::Gray;
    // Pixels a metre, rounded: 120 an inch across, and 72 or 120 down.
    layout.unitsAcross = 4724;
    layout.unitsDown = dotsOnly ? 2835 : 4724;
    layout.unitIsMetre = true;
    const std::size_t rowBytes = pngRowBytes(layout);
    // Each dot row once, inverted: grey 1 is white, so a dot clears its bit and the bits past the width stay
    // white.
    std::vector<uint8_t> rows;
    rows.reserve(rowBytes * static_cast<std::size_t>(std::max(page.height(), 0)));
    for (int y = 0; y < page.height(); ++y) {
        const std::span<const uint8_t> dots = page.row(y);
        for (std::size_t i = 0; i < rowBytes; ++i) rows.push_back(static_cast<uint8_t>(~dots[i]));
    }
    // The dot row under each pixel's middle, (y + 1/2) / 120 inch down.
    std::vector<uint32_t> rowOf;
    if (!dotsOnly)
        for (int y = 0; y < layout.height; ++y)
            rowOf.push_back(static_cast<uint32_t>(std::min(
                page.height() - 1,
                static_cast<int>((2 * int64_t{y} + 1) * PageDotsPerInchDown / (2 * PageDotsPerInchAcross)))));
    auto file = encodeDeflatedPng(layout, rows, rowOf, PngFilters::None, PngCompression::Smallest);
    if (!file) error = "cannot make the PNG of the page";
    return file;
}

bool writePrintedPagePng(const std::filesystem::path& path, const PrintedPage& page, std::string& error,
                         PageShape shape) {
    const auto bytes = encodePrintedPagePng(page, error, shape);
    return bytes && writeHostFile(path, *bytes, error);
}

} // namespace miravelt
