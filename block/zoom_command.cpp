#include "block/zoom_command.h"

#include "block/zoom_window.h"
#include "core/context.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "core/undo.h"

#include <optional>

namespace miravelt {

namespace {

enum class EditEnd { Esc, Command };

// The source step: a 48 x 25 block with the cursor at its top-right corner,
// moved at that size. Space may not hide the strip meanwhile.
PointTaken takeSource(Context& ctx) {
    InteractionState& in = ctx.input;
    showStripIfHidden(ctx);
    in.anchor = {static_cast<int16_t>(in.cursor.x - (ZoomSourceWidth - 1)),
                 static_cast<int16_t>(in.cursor.y + (ZoomSourceHeight - 1))};
    in.pointPrompt = "Zoom: source block";
    in.pointCallback = nullptr;
    in.anchorMode = AnchorModeKind::AnchorNone;
    in.blockOutlineMode = true;
    in.stripToggleEnabled = false;
    const PointTaken taken = takeFittingBlock(ctx);
    in.stripToggleEnabled = true;
    return taken;
}

// The pixel edit, with the window open over the source at the cursor. The
// temporary grid stays off the whole time; every way out puts the area under
// the window back.
EditEnd editPixels(Context& ctx) {
    InteractionState& in = ctx.input;
    in.pointPrompt = "Zoom: pixel edit";
    in.pointCallback = toggleZoomBox;
    in.blockOutlineMode = false;
    ctx.zoom.active = true;
    for (;;) {
        const PointTaken taken = takePoint(ctx);
        if (taken != PointTaken::Point) {
            in.pointCallback = nullptr;
            return taken == PointTaken::Esc ? EditEnd::Esc : EditEnd::Command;
        }
        editZoomPixel(ctx);
        // Under the Continuous brush a held middle button paints pixel after pixel.
        rearmEnterLatch(ctx);
    }
}

// The window over the source and the pixel edit in it, the temporary grid out
// of the picture meanwhile. Nothing where the window does not fit: the fitting
// block lies on the Canvas, so this does not happen, and the source step asks again.
std::optional<EditEnd> zoomAtSource(Context& ctx) {
    GridAside grid(ctx);
    if (!zoomWindowFits(ctx)) return std::nullopt;
    ZoomWindow window(ctx);
    return editPixels(ctx);
}

} // namespace

Next zoomCommand(Context& ctx) {
    takeUndoSnapshot(ctx);
    enterCommand(ctx, CommandIndex::Zoom, 1);
    for (;;) {
        switch (takeSource(ctx)) {
        case PointTaken::Esc:
            ctx.input.blockOutlineMode = false;
            return leaveCommand(ctx);
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        const std::optional<EditEnd> end = zoomAtSource(ctx);
        if (!end) continue;
        ctx.zoom.active = false;
        if (*end == EditEnd::Command) return handOver(ctx);
    }
}

} // namespace miravelt
