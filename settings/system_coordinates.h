#pragma once
// How the status row shows the cursor position in Cartesian mode: the
// positive directions of the Positive menu and their sign bytes.

#include "core/state/system_state.h"

#include <array>
#include <cstdint>

namespace miravelt {

struct PositiveDirectionRow {
    int8_t xSign; // +1: positive x runs right
    int8_t ySign; // +1: positive y runs down
};

// Items 1 to 4 of the Positive menu: Down/right, Right/up, Up/left, Left/down.
inline constexpr std::array<PositiveDirectionRow, 4> PositiveDirections = {
    {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}};

// Cartesian coordinates from an origin, positive along the directions of item 1 to 4.
void setCartesian(SystemState& settings, uint8_t positiveItem, Point origin);

} // namespace miravelt
