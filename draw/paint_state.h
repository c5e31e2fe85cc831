#pragma once
// What the Paint command keeps for the whole run: the fill pattern, the mix it
// was made from, the captured pattern put aside while a mix is in use, and the
// inputs of the area fill.

#include <array>
#include <cstdint>

namespace miravelt {

inline constexpr int PatternMaxWidth = 32;
inline constexpr int PatternMaxHeight = 20;
inline constexpr int PatternCells = PatternMaxWidth * PatternMaxHeight; // 640

// A tile of colour numbers, row by row, width cells to a row.
struct PaintPattern {
    std::array<uint8_t, PatternCells> cells{};
    uint16_t width = PatternMaxWidth;
    uint16_t height = PatternMaxHeight;
    friend bool operator==(const PaintPattern&, const PaintPattern&) = default;
};

// The 32 x 20 checkerboard of two colours, mix 1 where row + column is even.
constexpr PaintPattern mixPattern(uint8_t mix1, uint8_t mix2) {
    PaintPattern p;
    for (int r = 0; r < PatternMaxHeight; ++r)
        for (int k = 0; k < PatternMaxWidth; ++k)
            p.cells[static_cast<std::size_t>(r * PatternMaxWidth + k)] = (r + k) % 2 == 0 ? mix1 : mix2;
    return p;
}

// The captured pattern, kept while a mix is the current pattern.
struct PatternBackup {
    PaintPattern pattern;
    bool exists = false;
};

enum class FillMode : uint8_t { Replacement, Border };

struct PaintState {
    std::array<uint8_t, 2> PaintMix{1, 1};
    PaintPattern pattern = mixPattern(1, 1);
    bool PatternCaptured = false;
    PatternBackup backup;
    FillMode fillMode = FillMode::Replacement;
    uint8_t BorderColor = 0;
};

} // namespace miravelt
