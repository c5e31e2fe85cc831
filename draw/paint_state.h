#pragma once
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
};

constexpr PaintPattern mixPattern(uint8_t mix1, uint8_t mix2) {
    PaintPattern p;
    for (int r = 0; r < PatternMaxHeight; ++r)
        for (int k = 0; k < PatternMaxWidth; ++k)
            p.cells[static_cast<std::size_t>(r * PatternMaxWidth + k)] = (r + k) % 2 == 0 ? mix1 : mix2;
    return p;
}

struct PaintState {
    std::array<uint8_t, 2> PaintMix{1, 1};
    PaintPattern pattern = mixPattern(1, 1);
    bool PatternCaptured = false;
};

} // namespace miravelt
