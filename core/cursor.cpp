/*
 * Applies the display routines to the context's own anchor, cursor and drawable rows.
 */
#include "core/cursor.h"

#include "core/context.h"
#include "display/block_rect.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

namespace miravelt {

void normaliseBlock(Context& ctx) {
    ctx.blockRect = normaliseBlock(ctx.input.anchor, ctx.input.cursor, drawableRows(ctx.strip.stripPosition));
}

void toggleBlockOutline(Context& ctx) {
    // The rectangle is worked out afresh, so the XOR removes an outline only if anchor, cursor and
    // strip position are unchanged since it was drawn.
    normaliseBlock(ctx);
    toggleBlockOutline(ctx.display, ctx.blockRect.rect);
}

void toggleCursor(Context& ctx) {
    if (ctx.input.blockOutlineMode && ctx.input.zone == CursorZone::DrawingZone) {
        toggleBlockOutline(ctx);
        return;
    }
    toggleCrosshair(ctx.display, ctx.input.cursor);
}

uint8_t colorUnderCursor(const Context& ctx) { return colorUnderCursor(ctx.display, ctx.input.cursor); }

} // namespace miravelt
