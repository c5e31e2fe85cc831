#pragma once
#include <cstdint>

namespace miravelt {

// What Move keeps of its source between its two steps, so the vacated area can be cleared.
struct MoveSourceRecord {
    uint16_t TopLeftOffset = 0;
    uint16_t HeightRows = 0;
    uint16_t WidthWords = 0;
    uint16_t LeftMask = 0;
    uint16_t RightMask = 0;
};

struct BlockCommandState {
    MoveSourceRecord moveSource;
    uint8_t PaletteTarget = 0; // the colour Palette replaces, chosen in its sub-menu
};

} // namespace miravelt
