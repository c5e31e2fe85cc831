#include "block/block_repeat.h"

#include "core/block_bounds.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "display/strip_geometry.h"

namespace miravelt {

namespace {

// The shape rules may move the cursor corner one row above the drawing area
// or past column 719; such a block is refused like one whose anchor is outside.
bool wholeBlockInDrawingArea(const Context& ctx) {
    const Point cursor = ctx.input.cursor;
    return ctx.blockRect.blockInBounds && drawableRows(ctx.strip.stripPosition).contains(cursor.y) &&
           cursor.x >= 0 && cursor.x < CanvasWidth;
}

} // namespace

ItemEnd repeatOnBlock(Context& ctx, const BlockRepeat& repeat) {
    InteractionState& in = ctx.input;
    placeBlockFirstAnchor(ctx);
    in.pointPrompt = repeat.prompt;
    in.pointCallback = repeat.shapeRule;
    for (;;) {
        in.anchorMode = AnchorModeKind::AnchorFollows;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            return backToMenu(ctx);
        case PointTaken::Command:
            in.pointCallback = nullptr;
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        normaliseBlock(ctx);
        if (repeat.fit == Fit::WholeBlock && !wholeBlockInDrawingArea(ctx)) {
            checkBlockBounds(ctx);
            continue;
        }
        {
            GridAside grid(ctx);
            repeat.operation(ctx);
        }
        if (repeat.brush == Brush::Repeats) rearmEnterLatch(ctx);
    }
}

} // namespace miravelt
