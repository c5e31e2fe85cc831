/*
 * Reduces each point input to Esc, Command or Point, and can repeat the request until a block fits
 * or the user leaves.
 */
#include "core/take_point.h"

#include "core/block_bounds.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/point_input.h"

namespace miravelt {

PointTaken takePoint(Context& ctx) {
    pointInput(ctx);
    // Esc is ruled out first, so chosenIndex counts only after Enter.
    if (ctx.input.enterFlag == 0) return PointTaken::Esc;
    if (isCommand(ctx.input.chosenIndex)) return PointTaken::Command;
    return PointTaken::Point;
}

PointTaken takeFittingBlock(Context& ctx) {
    for (;;) {
        const PointTaken taken = takePoint(ctx);
        if (taken != PointTaken::Point) return taken;
        normaliseBlock(ctx);
        if (ctx.blockRect.blockInBounds) return PointTaken::Point;
        checkBlockBounds(ctx);
    }
}

} // namespace miravelt
