/*
 * Leaves the picture alone while no temporary grid is shown.
 */
#include "settings/grid.h"

#include "core/context.h"

namespace miravelt {

void toggleGrid(Context& ctx) {
    if (!ctx.grid.TemporaryGrid.shown) return;
}

} // namespace miravelt
