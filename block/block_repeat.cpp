#include "block/block_repeat.h"

#include "block/block_shape_rules.h"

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

// A shape rule stops the cursor corner at the edges of the drawing area
// rather than move it past them; a block that so lost its shape is refused
// like one whose anchor is outside.
bool wholeBlockInDrawingArea(const Context& ctx, PointCallback shapeRule) {
    const Point cursor = ctx.input.cursor;
    return ctx.blockRect.blockInBounds && drawableRows(ctx.strip.stripPosition).contains(cursor.y) &&
           cursor.x >= 0 && cursor.x < CanvasWidth && blockKeepsShape(shapeRule, ctx.input.anchor, cursor);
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
        if (repeat.fit == Fit::WholeBlock && !wholeBlockInDrawingArea(ctx, repeat.shapeRule)) {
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
