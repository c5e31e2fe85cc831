#pragma once
// The rules that keep a block to the shape its operation needs while the user
// places it: even width and height for Scale, a square for Clockwise. Both
// move only the cursor corner and leave it at the block's top-right, with the
// anchor at the bottom-left.
//
// Neither moves the cursor off the screen (columns 0 to 719, rows 0 to 299),
// nor off the drawable rows when it stood on them: where the shape would need
// a corner past an edge, the corner stops at the edge and the block does not
// keep its shape, so that the operation refuses it ("Out of bounds"). Every
// routine that reads the cursor afterwards (the icon labels, the coordinate
// field, the crosshair) sees a position on the screen.

#include "core/state/interaction_state.h"
#include "display/geometry.h"
#include "display/strip_geometry.h"

namespace miravelt {

struct Context;

// Half the width and height of an even block, and its centre: the top-left
// pixel of the lower-right quarter. `kept` is false when an edge stopped the
// corner, so that the block is not of even size.
struct EvenBlock {
    int a;
    int b;
    Point centre;
    bool kept = true;
};

// Raises the top edge by one row and widens the block to the right by one
// column where needed, so that width and height are even and at least 2.
// `rows` are the drawable rows.
EvenBlock keepEvenSize(Point anchor, Point& cursor, RowRange rows);

// The block becomes a square whose side is its height; the width follows
// whatever the cursor's column was. False when the right edge stopped it.
bool keepSquare(Point anchor, Point& cursor, RowRange rows);

// Whether the block between anchor and cursor has the shape `rule` keeps
// (always, for no rule or another callback).
bool blockKeepsShape(PointCallback rule, Point anchor, Point cursor);

// The point callbacks of Scale and Clockwise, called twice a pass. The even-size
// rule also marks the small block (the lower-right quarter) by XOR along its
// top row and left column while the anchor is inside; the second call of a
// pass removes the mark.
void evenSizeRule(Context& ctx);
void squareRule(Context& ctx);

} // namespace miravelt
