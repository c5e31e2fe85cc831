#include "block/block_fill.h"

#include "core/block_buffer.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/mouse.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"

namespace miravelt {

ItemEnd blockFill(Context& ctx) {
    InteractionState& in = ctx.input;
    placeBlockFirstAnchor(ctx);
    in.pointPrompt = "Fill block with current color";
    in.pointCallback = nullptr;
    for (;;) {
        in.anchorMode = AnchorModeKind::AnchorFollows;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            return backToMenu(ctx);
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        // No bounds report: an anchor off the drawing area is pulled in and
        // the rectangle that gives is filled.
        const uint8_t color = in.currentColor;
        {
            GridAside grid(ctx);
            normaliseBlock(ctx);
            fillBlock(ctx, color);
        }
        rearmEnterLatch(ctx);
    }
}

} // namespace miravelt
