#pragma once
// The Grid command's point-input callback: keeps the rectangle between the
// anchor (bottom-left) and the cursor (top-right) a whole number of spacings
// wide and high.

namespace miravelt {

struct Context;

// Clears the accumulators and the phase; at the start of every point request.
void resetGridSnap(Context& ctx);

// Acts on the first of its two calls in each pass of point input only.
void snapGridRectangle(Context& ctx);

} // namespace miravelt
