#pragma once
// The printed page as a PNG file, black dots on white, one bit a pixel. In
// its true proportions (the default) every pixel is 1/120 inch square: a dot
// position across, and down the dot row under the pixel's middle, so that
// each row of dots 1/72 inch apart takes 5/3 rows of pixels (2, 2 and 1). Dots: one pixel a dot position,
// the pitch of 120 x 72 dots an inch only recorded in pHYs.

#include "platform/printer/printed_page.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

enum class PageShape : uint8_t { TrueProportions, Dots };

// The height in pixels of a page of `rows` dot rows drawn in its true proportions.
constexpr int trueProportionRows(int rows) {
    return static_cast<int>((int64_t{rows} * PageDotsPerInchAcross + PageDotsPerInchDown / 2) /
                            PageDotsPerInchDown);
}

// The PNG file's bytes, or nothing and a message.
std::optional<std::vector<uint8_t>> encodePrintedPagePng(const PrintedPage& page, std::string& error,
                                                         PageShape shape = PageShape::TrueProportions);
// The same written to a file; on failure no file is left behind.
bool writePrintedPagePng(const std::filesystem::path& path, const PrintedPage& page, std::string& error,
                         PageShape shape = PageShape::TrueProportions);

} // namespace miravelt
