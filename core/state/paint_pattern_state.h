#pragma once
// The fill pattern every fill paints with, and the mix it was made from. The
// Paint command makes and captures patterns; pattern files load and save them.

#include <array>
#include <cstdint>

namespace miravelt {

inline constexpr int PatternMaxWidth = 32;
inline constexpr int PatternMaxHeight = 20;
inline constexpr int PatternCells = PatternMaxWidth * PatternMaxHeight; // 640

// A tile of colour numbers, row by row, width cells to a row.
struct PaintPatternTile {
    std::array<uint8_t, PatternCells> cells{};
    uint16_t width = PatternMaxWidth;
    uint16_t height = PatternMaxHeight;
    friend bool operator==(const PaintPatternTile&, const PaintPatternTile&) = default;
};

// The 32 x 20 checkerboard of two colours, mix 1 where row + column is even.
constexpr PaintPatternTile mixPattern(uint8_t mix1, uint8_t mix2) {
    PaintPatternTile p;
    for (int r = 0; r < PatternMaxHeight; ++r)
        for (int k = 0; k < PatternMaxWidth; ++k)
            p.cells[static_cast<std::size_t>(r * PatternMaxWidth + k)] = (r + k) % 2 == 0 ? mix1 : mix2;
    return p;
}

// The captured pattern, kept while a mix is the current pattern.
struct PatternBackup {
    PaintPatternTile pattern;
    bool exists = false;
};

struct PaintPatternState {
    std::array<uint8_t, 2> paintMix{1, 1};
    PaintPatternTile paintPattern = mixPattern(1, 1);
    bool patternCaptured = false;
    PatternBackup backup;
};

} // namespace miravelt
