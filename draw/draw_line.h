#pragma once
// The one routine that draws every straight segment: a thin XOR rubber band
// (Preview) or pixels set to the current colour with the line width (Final),
// kept inside columns 0 to 719 and the drawable rows.

#include "core/geometry.h"
#include "draw/line_state.h"

namespace miravelt {

struct Context;

void drawLine(Context& ctx, Point start, Point end, LineMode mode);

} // namespace miravelt
