#pragma once

namespace miravelt {

struct Context;

// Takes the temporary grid out of the picture, or puts it back; does nothing
// while no temporary grid is shown.
void toggleGrid(Context& ctx);

// Makes the rectangle between the anchor (bottom-left) and the cursor
// (top-right) the temporary grid and shows it. Refuses (false) a lattice that
// would leave the drawable area.
bool placeTemporaryGrid(Context& ctx);

} // namespace miravelt
