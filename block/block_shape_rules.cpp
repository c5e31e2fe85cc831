#include "block/block_shape_rules.h"

#include "core/context.h"
#include "core/cursor.h"
#include "display/block_span.h"
#include "display/geometry.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

namespace miravelt {

namespace {
// The corner a rule wants, stopped at the screen's edges and, for a cursor
// that stood on the drawable rows, at theirs; false when it had to stop.
bool placeCorner(Point& cursor, int x, int y, RowRange rows) {
    const RowRange screen{0, CanvasHeight - 1};
    const RowRange allowed = rows.contains(cursor.y) ? rows : screen;
    const int keptX = std::clamp(x, 0, CanvasWidth - 1);
    const int keptY = std::clamp(y, std::max(allowed.first, 0), std::min(allowed.last, screen.last));
    cursor = {toCoordinate(keptX), toCoordinate(keptY)};
    return keptX == x && keptY == y;
}

bool evenSize(Point anchor, Point cursor) {
    const int width = cursor.x - anchor.x + 1, height = anchor.y - cursor.y + 1;
    return width >= 2 && height >= 2 && width % 2 == 0 && height % 2 == 0;
}

bool square(Point anchor, Point cursor) {
    return cursor.y <= anchor.y && cursor.x - anchor.x == anchor.y - cursor.y;
}
} // namespace

EvenBlock keepEvenSize(Point anchor, Point& cursor, RowRange rows) {
    const int below = std::min<int>(cursor.y, anchor.y);
    const int y = anchor.y - ((anchor.y - below) | 1);
    const int right = std::max<int>(cursor.x, anchor.x);
    const int x = anchor.x + ((right - anchor.x) | 1);
    const int a = (x - anchor.x + 1) / 2, b = (anchor.y - y + 1) / 2;
    const bool kept = placeCorner(cursor, x, y, rows);
    return {a, b, {toCoordinate(anchor.x + a), toCoordinate(y + b)}, kept};
}

bool keepSquare(Point anchor, Point& cursor, RowRange rows) {
    const int y = std::min<int>(cursor.y, anchor.y);
    return placeCorner(cursor, anchor.x + (anchor.y - y), y, rows);
}

bool blockKeepsShape(PointCallback rule, Point anchor, Point cursor) {
    if (rule == evenSizeRule) return evenSize(anchor, cursor);
    if (rule == squareRule) return square(anchor, cursor);
    return true;
}

void evenSizeRule(Context& ctx) {
    normaliseBlock(ctx); // whether the anchor lies inside
    InteractionState& in = ctx.input;
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    const EvenBlock even = keepEvenSize(in.anchor, in.cursor, rows);
    if (!even.kept || !ctx.blockRect.blockInBounds || !rows.contains(in.cursor.y)) return;
    // The quarter's top row from the centre, and its left column below the
    // centre, both stopping short of the outline's bottom row and right column.
    PixelStep at = PixelStep::at(even.centre.x, even.centre.y);
    PixelStep down = at;
    for (int i = 0; i < even.a - 1; ++i, at.right()) xorAllPlanes(ctx.display, at.offset, at.mask);
    down.down();
    for (int j = 0; j < even.b - 2; ++j, down.down()) xorAllPlanes(ctx.display, down.offset, down.mask);
}

void squareRule(Context& ctx) {
    keepSquare(ctx.input.anchor, ctx.input.cursor, drawableRows(ctx.strip.stripPosition));
}

} // namespace miravelt
