#include "draw/lines_command.h"

#include "core/context.h"
#include "core/draw_line.h"
#include "core/menu_command.h"
#include "core/mouse.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"

namespace miravelt {

namespace {

enum LinesItem : uint16_t { Straight = 1, Freehand = 2, Width = 3 };

constexpr MenuItem LinesItems[] = {{8, 'S'}, {18, 'F'}, {28, 'W'}};
constexpr MenuLine LinesMenu{"Lines:", "  Straight  Freehand  Width", LinesItems};
static_assert(menuLineIsConsistent(LinesMenu));

constexpr MenuItem WidthItems[] = {{13, '1'}, {16, '3'}, {19, '5'}, {22, '7'}};
constexpr MenuLine WidthMenu{"Line width:", "  1  3  5  7", WidthItems};
static_assert(menuLineIsConsistent(WidthMenu));

// A Final segment, with the temporary grid put aside so that it never becomes
// part of the picture.
void drawFinal(Context& ctx, Point from, Point to) {
    GridAside grid(ctx);
    drawLine(ctx, from, to, LineMode::Final);
}

void rubberBand(Context& ctx) { drawLine(ctx, ctx.input.anchor, ctx.input.cursor, LineMode::Preview); }

// Called twice a pass: the first call (before the wait) draws from the last
// point to the cursor while the pen is down, the second (after the key is
// read, before the cursor moves) makes the cursor the new last point.
void freehandStep(Context& ctx) {
    LineState& lines = ctx.lines;
    if (lines.freehandPhase != 0) {
        lines.freehandPoint = ctx.input.cursor;
    } else if (ctx.input.anchorMode == AnchorModeKind::AnchorFixed) {
        drawFinal(ctx, lines.freehandPoint, ctx.input.cursor);
    }
    lines.freehandPhase ^= 1;
}

// Straight lines and polylines: nothing when Esc goes back to the menu,
// otherwise where control goes next.
ItemEnd straight(Context& ctx) {
    InteractionState& in = ctx.input;
    in.anchor = in.cursor;
    in.anchorMode = AnchorModeKind::AnchorFollows;
    in.pointCallback = rubberBand;
    in.pointPrompt = "Straight line";
    for (;;) {
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        drawFinal(ctx, in.anchor, in.cursor);
        // The next segment starts where this one ended.
        if (in.anchorMode == AnchorModeKind::AnchorFixed) in.anchor = in.cursor;
        rearmEnterLatch(ctx);
    }
}

ItemEnd freehand(Context& ctx) {
    InteractionState& in = ctx.input;
    LineState& lines = ctx.lines;
    lines.freehandPhase = 0;
    lines.penMode = true;
    lines.freehandPoint = in.cursor;
    in.pointCallback = freehandStep;
    in.pointPrompt = "Freehand line";
    // The pen is up until the anchor is fixed.
    in.anchorMode = AnchorModeKind::AnchorFollows;
    for (;;) {
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            in.anchorMode = AnchorModeKind::AnchorNone;
            lines.penMode = false;
            return std::nullopt;
        case PointTaken::Command:
            lines.penMode = false;
            return handOver(ctx);
        case PointTaken::Point:
            break; // each pass has drawn already
        }
    }
}

ItemEnd chooseWidth(Context& ctx) {
    ctx.menu.currentItem = static_cast<uint16_t>((ctx.lines.width + 1) / 2);
    const uint16_t item = showAndChoose(ctx, WidthMenu);
    if (item != 0) ctx.lines.width = static_cast<uint16_t>(2 * item - 1);
    return std::nullopt;
}

// In menu item order.
constexpr ItemHandler LinesItemHandlers[] = {straight, freehand, chooseWidth};
static_assert(std::size(LinesItemHandlers) == std::size(LinesItems));

} // namespace

Next linesCommand(Context& ctx) {
    ctx.input.widthInUse = true;
    return runMenuCommand(ctx, {CommandIndex::Lines, LinesMenu, LinesItemHandlers});
}

// The Lines command in the strip. Its icon, a pencil point drawing a line, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord LinesCommandRecord = {
    CommandIndex::Lines, 'L', 27, commandLabel("Lines"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111000011110",
     "0111111111111111111111111111100333300110",
     "0111111111111111111111111111073333333010",
     "0111111111111111111111111100677733330110",
     "0111111111111111111111110066667777001110",
     "0111111111111111111111006666666600111110",
     "0111111111111111111110666666666011111110",
     "0111111111111111111006666666600111111110",
     "0111111111111111100666666660011111111110",
     "0111111111111110066666666601111111111110",
     "0111111111111106666666660011111111111110",
     "0111111111111077666666001111111111111110",
     "0111111111110777776600111111111111111110",
     "0111111111107777777011111111111111111110",
     "0111111111000777001111111111111111111110",
     "0177777777000011111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    linesCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(LinesCommandRecord.icon) && LinesCommandRecord.key >= 'A' &&
              LinesCommandRecord.key <= 'Z');

} // namespace miravelt
