#pragma once
#include "core/state/temporary_grid_state.h"

#include <cstdint>

namespace miravelt {

// What snapGridRectangle keeps during one point request.
struct GridSnapState {
    uint16_t xAccumulator = 0;
    uint16_t yAccumulator = 0;
    bool phase = false;
};

struct GridState {
    GridSettings settings;
    TemporaryGridState temporary;
    GridSnapState snap;
};

} // namespace miravelt
