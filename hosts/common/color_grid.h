#pragma once
// The three kinds of MIRAVELT file as a grid of colour numbers, for the
// conversions to PNG images and back: a picture (720 x 300), a block (up to
// 273 x 150, with where its corners were) and a fill pattern (up to 32 x 20).

#include "core/state/files_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace miravelt {

// The kind a name's extension says (.PIC, .BLK or .PAT in any case), or none.
std::optional<FileKind> fileKindOfName(const std::filesystem::path& name);
const char* fileKindName(FileKind kind); // "picture file", ...

struct GridLimits {
    int width = 0;
    int height = 0;
    bool fixed = false; // a picture is always of this size; the others at most
};
GridLimits gridLimits(FileKind kind);
// The most a valid file of the kind needs to be read.
std::size_t largestFileBytes(FileKind kind);

// A block file's corners and words a row, kept through a PNG so that the
// file comes back byte for byte.
struct BlockCorners {
    int dx = 0;
    int dy = 0;
    int words = 0;
    bool operator==(const BlockCorners&) const = default;
};

struct ColorGrid {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> colors; // width x height colour numbers 0 to 7, row by row
    std::optional<BlockCorners> corners;
    uint8_t at(int x, int y) const { return colors[static_cast<std::size_t>(y) * width + x]; }
};

// The grid of a whole, valid file; nothing and a message saying what is wrong otherwise.
std::optional<ColorGrid> gridOfFile(FileKind kind, std::span<const uint8_t> file, std::string& error);

// A grid as indices of 1, 2 or 4 bits, each standing for the colour number
// colors[index]: each row rowBytes() bytes, the leftmost pixel in the high
// bits of its first byte, the bits after a row's last pixel 0.
struct PackedGrid {
    int width = 0;
    int height = 0;
    uint8_t bits = 4;
    std::vector<uint8_t> colors{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<uint8_t> rows;
    std::optional<BlockCorners> corners;
    std::size_t rowBytes() const { return (static_cast<std::size_t>(width) * bits + 7) / 8; }
    int indexAt(int x, int y) const {
        const uint8_t byte =
            rows[rowBytes() * static_cast<std::size_t>(y) + static_cast<std::size_t>(x * bits / 8)];
        return byte >> (8 - bits - x * bits % 8) & ((1 << bits) - 1);
    }
};
// Four bits a pixel, the colour numbers themselves.
PackedGrid packedGridOf(const ColorGrid& grid);
// The packed grid of a whole, valid picture file, made from its planes
// without a grid of a byte a pixel, in as few bits as its planes need: a
// plane that is the same all over adds none (a picture of two colours in one
// plane takes a bit a pixel); as gridOfFile otherwise.
std::optional<PackedGrid> packedPictureOf(std::span<const uint8_t> file, std::string& error);

// The corners a block of this size gets when none are known: the anchor at
// its top-left corner, the cursor at its bottom-right, as few words as it needs.
BlockCorners defaultCorners(int width, int height);
// Whether corners describe a block of this size in a valid file.
bool cornersFit(const BlockCorners& corners, int width, int height);

// The file of a grid that fits its kind (a picture exactly 720 x 300), or nothing.
std::optional<std::vector<uint8_t>> fileOfGrid(FileKind kind, const ColorGrid& grid);

// What a PNG export says of its grid in a text chunk, so that it is known
// again whatever its size: "picture 720 x 300", "pattern 8 x 4" or
// "block 12 x 7 dx 11 dy -6 words 1".
inline constexpr const char* GridTextKeyword = "MIRAVELT";
struct GridText {
    FileKind kind = FileKind::Picture;
    int width = 0;
    int height = 0;
    std::optional<BlockCorners> corners; // a block's alone
};
std::string gridText(FileKind kind, int width, int height, const std::optional<BlockCorners>& corners);
// Nothing for a text that is not one of these, or whose size does not fit its kind.
std::optional<GridText> gridOfText(std::string_view text);

} // namespace miravelt
