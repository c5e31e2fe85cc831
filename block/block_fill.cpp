#include "block/block_fill.h"

#include "core/block_buffer.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/mouse.h"
#include "core/point_input.h"
#include "core/temporary_grid.h"

namespace miravelt {

BlockOperationEnd blockFill(Context& ctx) {
    InteractionState& in = ctx.input;
    placeFirstAnchor(ctx);
    in.PointPrompt = "Fill block with current color";
    in.pointCallback = nullptr;
    for (;;) {
        in.AnchorMode = AnchorModeKind::AnchorFollows;
        pointInput(ctx);
        if (in.EnterFlag == 0) return backToMenu(ctx);
        if (in.ChosenIndex != 0) return handOver(ctx);
        // No bounds report: an anchor off the drawing area is pulled in and
        // the rectangle that gives is filled.
        const uint8_t color = in.CurrentColor;
        toggleGrid(ctx);
        normaliseBlock(ctx);
        fillBlock(ctx, color);
        toggleGrid(ctx);
        rearmEnterLatch(ctx);
    }
}

} // namespace miravelt
