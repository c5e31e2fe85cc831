#pragma once
// The one routine that draws every straight segment: a thin XOR rubber band
// (Preview) or pixels set to the current colour with the line width (Final),
// kept inside columns 0 to 719 and the drawable rows.

#include "core/state/line_state.h"
#include "display/geometry.h"

namespace miravelt {

struct Context;

// Draws from start to end in CurrentColor; Final uses LineWidth. Preview leaves
// the end point out and draws black as white, so that a second identical call
// takes the band away again.
void drawLine(Context& ctx, Point start, Point end, LineMode mode);

// The octant, 1 to 8, of a segment whose end lies dx to the right and dy
// higher up on the screen. Ties go to the y-major octant, so exact diagonals
// and the zero-length segment are y-major.
constexpr int lineOctant(int dx, int dy) {
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    const bool xMajor = ax > ay;
    if (dy >= 0) {
        if (dx >= 0) return xMajor ? 1 : 2;
        return xMajor ? 4 : 3;
    }
    if (dx < 0) return xMajor ? 5 : 6;
    return xMajor ? 8 : 7;
}

} // namespace miravelt
