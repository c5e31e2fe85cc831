#pragma once
#include "display/geometry.h"

#include <cstdint>

namespace miravelt {

enum class LineMode : uint8_t { Preview, Final };

struct LineState {
    uint16_t width = 1;   // 1, 3, 5 or 7
    bool penMode = false; // the status row says "Pen" rather than "Anchor"
    Point freehandPoint{};
    uint8_t freehandPhase = 0;
};

} // namespace miravelt
