#pragma once
// miravelt --thumbnail IN OUT.png SIZE: a picture, block or pattern file as a
// PNG of at most SIZE pixels on its longer side, in the screen's shape, for
// the file managers' thumbnailers. Shrunk, the picture is smoothed; at its
// full size or above, every picture pixel is a block of one colour.

#include "hosts/common/color_grid.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace miravelt {

inline constexpr int LargestThumbnailSize = 4096;

// The PNG file's bytes; nothing and a message when it cannot be made.
std::optional<std::vector<uint8_t>> thumbnailPng(const ColorGrid& grid, int size, std::string& error);

// The exit status: 0, or 2 with a message on `err` and no output file.
int runThumbnail(const std::filesystem::path& file, const std::filesystem::path& png, int size,
                 std::FILE* err);

} // namespace miravelt
