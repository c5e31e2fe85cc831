#pragma once
// A grid drawn into the picture in the current colour.

#include "display/geometry.h"

namespace miravelt {

struct Context;

// The lattice of the rectangle from the anchor (bottom-left) to the cursor
// (top-right): lines with the line width (Solid) or single dots (Dotted).
void drawPermanentGrid(Context& ctx, Point anchor, Point cursor);

} // namespace miravelt
