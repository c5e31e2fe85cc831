/*
 * Draws a lattice of single dots by XOR, so one and the same flip shows it and takes it away.
 * Placing a grid checks it, stores it in ctx.grid.temporary and flips it in; later toggles work
 * from that stored state, so removal needs the values that drew it.
 */
#include "core/temporary_grid.h"

#include "core/context.h"
#include "core/grid_lattice.h"
#include "core/mark_ledger.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

namespace miravelt {

namespace {

bool latticeFits(const TemporaryGridState& g, RowRange rows) {
    if (g.countX < 1 || g.countY < 1) return false;
    const int lastX = g.origin.x + (g.countX - 1) * g.stepX;
    const int lastY = g.origin.y + (g.countY - 1) * g.stepY;
    return g.origin.x >= 0 && lastX < CanvasWidth && g.origin.y >= rows.first && lastY <= rows.last;
}

} // namespace

void flipGridDots(const TemporaryGridState& g, const std::array<uint8_t*, 3>& planes) {
    // One test for the whole lattice, none per dot: a placed grid always fits.
    if (!latticeFits(g, {0, CanvasHeight - 1})) return;
    const int rowStride = g.stepY * RowBytes;
    for (int i = 0; i < g.countX; ++i) {
        const PixelAddress a = pixelAddress(g.origin.x + i * g.stepX, g.origin.y);
        // The dot's byte of the little-endian word: the high byte holds the left half.
        int offset = a.offset + (a.bit < 8 ? 1 : 0);
        // Column 19 has bit 3, so its dot is 10h in the word's second byte; column 27 has bit 11,
        // so it is 10h in the first.
        const uint8_t bit = static_cast<uint8_t>(0x80u >> (a.bit & 7));
        for (int j = 0; j < g.countY; ++j, offset += rowStride) {
            planes[0][offset] ^= bit;
            planes[1][offset] ^= bit;
            planes[2][offset] ^= bit;
        }
    }
}

void toggleGrid(Context& ctx) {
    const TemporaryGridState& g = ctx.grid.temporary;
    if (!g.shown || !latticeFits(g, {0, CanvasHeight - 1})) return;
    std::array<uint8_t*, 3> planes{};
    for (Plane p : AllPlanes) planes[static_cast<std::size_t>(p)] = ctx.display.markPlaneBytes(p).data();
    toggleMark(ctx, MarkKind::TemporaryGrid, [&] { flipGridDots(g, planes); });
}

void removeTemporaryGrid(Context& ctx) {
    toggleGrid(ctx);
    // Cleared only after the flip: toggleGrid does nothing once shown is false, and the dots would
    // stay.
    ctx.grid.temporary.shown = false;
}

bool placeTemporaryGrid(Context& ctx) {
    const Point anchor = ctx.input.anchor, cursor = ctx.input.cursor;
    const GridLattice l = gridLattice(ctx.grid.settings, cursor.x - anchor.x, anchor.y - cursor.y);
    TemporaryGridState g;
    // The top-left corner: the anchor gives the left column, the cursor the top row.
    g.origin = {anchor.x, cursor.y};
    g.stepX = static_cast<uint16_t>(l.stepX);
    g.stepY = static_cast<uint16_t>(l.stepY);
    g.countX = static_cast<uint16_t>(l.columns);
    g.countY = static_cast<uint16_t>(l.rows);
    // Tested against the rows the strip leaves free, before ctx changes, so a refusal keeps the
    // earlier grid state.
    if (!latticeFits(g, drawableRows(ctx.strip.stripPosition))) return false;
    g.shown = true;
    ctx.grid.temporary = g;
    toggleGrid(ctx);
    return true;
}

} // namespace miravelt
