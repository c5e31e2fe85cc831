#include "block/block_shape_rules.h"

#include "core/context.h"
#include "core/cursor.h"
#include "display/block_span.h"
#include "display/geometry.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

namespace miravelt {

EvenBlock keepEvenSize(Point anchor, Point& cursor) {
    if (cursor.y > anchor.y) cursor.y = anchor.y;
    cursor.y = toCoordinate(anchor.y - ((anchor.y - cursor.y) | 1));
    if (cursor.x < anchor.x) cursor.x = anchor.x;
    cursor.x = toCoordinate(anchor.x + ((cursor.x - anchor.x) | 1));
    const int a = (cursor.x - anchor.x + 1) / 2, b = (anchor.y - cursor.y + 1) / 2;
    return {a, b, {toCoordinate(anchor.x + a), toCoordinate(cursor.y + b)}};
}

void keepSquare(Point anchor, Point& cursor) {
    if (cursor.y > anchor.y) cursor.y = anchor.y;
    cursor.x = toCoordinate(anchor.x + (anchor.y - cursor.y));
}

void evenSizeRule(Context& ctx) {
    normaliseBlock(ctx); // whether the anchor lies inside
    InteractionState& in = ctx.input;
    const EvenBlock even = keepEvenSize(in.anchor, in.cursor);
    if (!ctx.blockRect.blockInBounds || in.cursor.y < drawableRows(ctx.strip.stripPosition).first) return;
    // The quarter's top row from the centre, and its left column below the
    // centre, both stopping short of the outline's bottom row and right column.
    PixelStep at = PixelStep::at(even.centre.x, even.centre.y);
    PixelStep down = at;
    for (int i = 0; i < even.a - 1; ++i, at.right()) xorAllPlanes(ctx.display, at.offset, at.mask);
    down.down();
    for (int j = 0; j < even.b - 2; ++j, down.down()) xorAllPlanes(ctx.display, down.offset, down.mask);
}

void squareRule(Context& ctx) { keepSquare(ctx.input.anchor, ctx.input.cursor); }

} // namespace miravelt
