#pragma once

namespace miravelt {

struct Context;

// Takes the temporary grid out of the picture, or puts it back; does nothing
// while no temporary grid is shown.
void toggleGrid(Context& ctx);

} // namespace miravelt
