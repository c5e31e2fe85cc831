/*
 * Records whether a temporary grid is shown, starting as not shown.
 */
#pragma once
#include <cstdint>

namespace miravelt {

struct TemporaryGridState {
    bool shown = false;
};

struct GridState {
    TemporaryGridState TemporaryGrid;
};

} // namespace miravelt
