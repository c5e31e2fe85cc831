#pragma once
// The rules that keep a block to the shape its operation needs while the user
// places it: even width and height for Scale, a square for Clockwise. Both
// move only the cursor corner and leave it at the block's top-right, with the
// anchor at the bottom-left.

#include "display/geometry.h"

namespace miravelt {

struct Context;

// Half the width and height of an even block, and its centre: the top-left
// pixel of the lower-right quarter.
struct EvenBlock {
    int a;
    int b;
    Point centre;
};

// Raises the top edge by one row and widens the block to the right by one
// column where needed, so that width and height are even and at least 2.
EvenBlock keepEvenSize(Point anchor, Point& cursor);

// The block becomes a square whose side is its height; the width follows
// whatever the cursor's column was.
void keepSquare(Point anchor, Point& cursor);

// The point callbacks of Scale and Clockwise, called twice a pass. The even-size
// rule also marks the small block (the lower-right quarter) by XOR along its
// top row and left column while the anchor is inside; the second call of a
// pass removes the mark.
void evenSizeRule(Context& ctx);
void squareRule(Context& ctx);

} // namespace miravelt
