#pragma once

#include "core/state/temporary_grid_state.h"

#include <array>
#include <cstdint>

namespace miravelt {

struct Context;

// Takes the temporary grid out of the picture, or puts it back; does nothing
// while no temporary grid is shown. Work on the planes uses GridAside.
void toggleGrid(Context& ctx);

// The temporary grid out of the picture for as long as this lives, so that
// work on the planes neither takes its dots in nor leaves them behind; the
// dots come back when it goes out of scope. Nothing while no grid is shown.
class GridAside {
  public:
    explicit GridAside(Context& ctx) : ctx_(ctx) { toggleGrid(ctx_); }
    ~GridAside() { toggleGrid(ctx_); }
    GridAside(const GridAside&) = delete;
    GridAside& operator=(const GridAside&) = delete;

  private:
    Context& ctx_;
};

// Takes the temporary grid out of the picture for good.
void removeTemporaryGrid(Context& ctx);

// XORs the grid's dots into three planes laid out as the display's rows 0 to
// 299 (the picture's own, or a copy of it); nothing for a lattice that does not fit.
void flipGridDots(const TemporaryGridState& grid, const std::array<uint8_t*, 3>& planes);

// Makes the rectangle between the anchor (bottom-left) and the cursor
// (top-right) the temporary grid and shows it. Refuses (false) a lattice that
// would leave the drawable area.
bool placeTemporaryGrid(Context& ctx);

} // namespace miravelt
