#pragma once
// A picture, block or pattern as an indexed PNG in the eight colours: in the
// screen's shape at a whole scale (the default), or exact, one image pixel a
// picture pixel with the 9:5 shape in pHYs. A text chunk says the kind and
// the size (and a block's corners), so that the file comes back as it was.

#include "hosts/common/color_grid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

struct ExportOptions {
    int scale = 1; // 1 to 10: 720 x 540 pixels a picture at 1
    bool exact = false;
};

std::optional<std::vector<uint8_t>> exportPng(FileKind kind, const ColorGrid& grid,
                                              const ExportOptions& options, std::string& error);
// The same of a packed grid, whose rows become the image's.
std::optional<std::vector<uint8_t>> exportPng(FileKind kind, PackedGrid grid, const ExportOptions& options,
                                              std::string& error);

} // namespace miravelt
