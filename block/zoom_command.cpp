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

// The Zoom command in the strip. Its icon, a magnifying glass, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord ZoomCommandRecord = {
    CommandIndex::Zoom, 'Z', 54, commandLabel("Zoom"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111110000777770000111111111111111110",
     "0111111007777777777777001111111111111110",
     "0111110777755555555577770111111111111110",
     "0111107775777755555555777011111111111110",
     "0111077757555555555555577701111111111110",
     "0111077575555555555555557701111111111110",
     "0110777555555555555555557770111111111110",
     "0111077555555555555555557701111111111110",
     "0111077755555555555555577701111111111110",
     "0111107775555555555555777001111111111110",
     "0111110777755555555577772220011111111110",
     "0111111007777777777777222222200111111110",
     "0111111110000777770000022222222001111110",
     "0111111111111000001111100222222220011110",
     "0111111111111111111111111002222222200110",
     "0111111111111111111111111110022222222010",
     "0111111111111111111111111111100222200110",
     "0111111111111111111111111111111000011110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    zoomCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(ZoomCommandRecord.icon) && ZoomCommandRecord.key >= 'A' &&
              ZoomCommandRecord.key <= 'Z');

} // namespace miravelt
