#pragma once
#include <cstdint>

namespace miravelt {

// What Move keeps of its source between its two steps, so the vacated area can be cleared.
struct MoveSourceRecord {
    uint16_t topLeftOffset = 0;
    uint16_t heightRows = 0;
    uint16_t widthWords = 0;
    uint16_t leftMask = 0;
    uint16_t rightMask = 0;
};

struct BlockCommandState {
    MoveSourceRecord moveSource;
    uint8_t paletteTarget = 0; // the colour Palette replaces, chosen in its sub-menu
};

} // namespace miravelt
