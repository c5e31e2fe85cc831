#pragma once

#include "core/state/temporary_grid_state.h"

#include <array>
#include <cstdint>

namespace miravelt {

struct Context;

// Takes the temporary grid out of the picture, or puts it back; does nothing
// while no temporary grid is shown.
void toggleGrid(Context& ctx);

// XORs the grid's dots into three planes laid out as the display's rows 0 to
// 299 (the picture's own, or a copy of it); nothing for a lattice that does not fit.
void flipGridDots(const TemporaryGridState& grid, const std::array<uint8_t*, 3>& planes);

// Makes the rectangle between the anchor (bottom-left) and the cursor
// (top-right) the temporary grid and shows it. Refuses (false) a lattice that
// would leave the drawable area.
bool placeTemporaryGrid(Context& ctx);

} // namespace miravelt
