/*
 * Draws a grid into the picture by working out one lattice for the rectangle and walking it either
 * as full lines or as single pixels.
 */
#include "settings/permanent_grid.h"

#include "core/context.h"
#include "core/draw_line.h"
#include "core/grid_lattice.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

namespace miravelt {

namespace {

int16_t at(int origin, int index, int step) { return static_cast<int16_t>(origin + index * step); }

// Columns run right from the anchor and rows down from the cursor: an anchor x of 90, a step of 10
// and 3 columns give lines at 90, 100 and 110.
void drawSolid(Context& ctx, Point anchor, Point cursor, const GridLattice& l) {
    for (int i = 0; i < l.columns; ++i) {
        const int16_t x = at(anchor.x, i, l.stepX);
        drawLine(ctx, {x, cursor.y}, {x, anchor.y}, LineMode::Final);
    }
    for (int j = 0; j < l.rows; ++j) {
        const int16_t y = at(cursor.y, j, l.stepY);
        drawLine(ctx, {anchor.x, y}, {cursor.x, y}, LineMode::Final);
    }
}

// Walks by step up to and including the far edges instead of counting lines, so both steps must be
// above zero or the loops would not end.
void drawDotted(Context& ctx, Point anchor, Point cursor, const GridLattice& l) {
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    const uint8_t color = ctx.input.currentColor;
    for (int x = anchor.x; x <= cursor.x; x += l.stepX) {
        // An accepted rectangle lies in the drawable area; this only guards the rest.
        if (x < 0 || x >= CanvasWidth) continue;
        for (int y = cursor.y; y <= anchor.y; y += l.stepY)
            if (rows.contains(y)) setPixel(ctx.display, x, y, color);
    }
}

} // namespace

void drawPermanentGrid(Context& ctx, Point anchor, Point cursor) {
    const GridLattice l = gridLattice(ctx.grid.settings, cursor.x - anchor.x, anchor.y - cursor.y);
    if (ctx.grid.settings.lineFormat == GridLineFormat::Solid)
        drawSolid(ctx, anchor, cursor, l);
    else
        drawDotted(ctx, anchor, cursor, l);
}

} // namespace miravelt
