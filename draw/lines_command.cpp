#include "draw/lines_command.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/point_input.h"
#include "core/undo.h"
#include "core/draw_line.h"
#include "core/temporary_grid.h"

#include <array>
#include <optional>

namespace miravelt {

namespace {

constexpr uint8_t LinesIndex = 13;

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
    toggleGrid(ctx);
    drawLine(ctx, from, to, LineMode::Final);
    toggleGrid(ctx);
}

void rubberBand(Context& ctx) { drawLine(ctx, ctx.input.anchor, ctx.input.cursor, LineMode::Preview); }

// Called twice a pass: the first call (before the wait) draws from the last
// point to the cursor while the pen is down, the second (after the key is
// read, before the cursor moves) makes the cursor the new last point.
void freehandStep(Context& ctx) {
    LineState& lines = ctx.lines;
    if (lines.freehandPhase != 0) {
        lines.FreehandPoint = ctx.input.cursor;
    } else if (ctx.input.AnchorMode == AnchorModeKind::AnchorFixed) {
        drawFinal(ctx, lines.FreehandPoint, ctx.input.cursor);
    }
    lines.freehandPhase ^= 1;
}

// Straight lines and polylines: nothing when Esc goes back to the menu,
// otherwise where control goes next.
std::optional<Next> straight(Context& ctx) {
    InteractionState& in = ctx.input;
    in.anchor = in.cursor;
    in.AnchorMode = AnchorModeKind::AnchorFollows;
    in.pointCallback = rubberBand;
    in.PointPrompt = "Straight line";
    for (;;) {
        pointInput(ctx);
        if (in.EnterFlag == 0) {
            ctx.menu.CurrentItem = Straight;
            return std::nullopt;
        }
        if (in.ChosenIndex != 0) return handOver(ctx);
        drawFinal(ctx, in.anchor, in.cursor);
        // The next segment starts where this one ended.
        if (in.AnchorMode == AnchorModeKind::AnchorFixed) in.anchor = in.cursor;
        rearmEnterLatch(ctx);
    }
}

std::optional<Next> freehand(Context& ctx) {
    InteractionState& in = ctx.input;
    LineState& lines = ctx.lines;
    lines.freehandPhase = 0;
    lines.PenMode = true;
    lines.FreehandPoint = in.cursor;
    in.pointCallback = freehandStep;
    in.PointPrompt = "Freehand line";
    // The pen is up until the anchor is fixed.
    in.AnchorMode = AnchorModeKind::AnchorFollows;
    for (;;) {
        pointInput(ctx);
        if (in.EnterFlag == 0) {
            in.AnchorMode = AnchorModeKind::AnchorNone;
            lines.PenMode = false;
            ctx.menu.CurrentItem = Freehand;
            return std::nullopt;
        }
        if (in.ChosenIndex != 0) {
            lines.PenMode = false;
            return handOver(ctx);
        }
    }
}

void chooseWidth(Context& ctx) {
    ctx.menu.CurrentItem = static_cast<uint16_t>((ctx.lines.LineWidth + 1) / 2);
    const uint16_t item = showAndChoose(ctx, WidthMenu);
    if (item != 0) ctx.lines.LineWidth = static_cast<uint16_t>(2 * item - 1);
    ctx.menu.CurrentItem = Width;
}

} // namespace

Next linesCommand(Context& ctx) {
    takeUndoSnapshot(ctx);
    ctx.input.WidthInUse = true;
    enterCommand(ctx, LinesIndex, Straight);
    for (;;) {
        showStripIfHidden(ctx);
        std::optional<Next> next;
        switch (showAndChoose(ctx, LinesMenu)) {
        case 0:
            return leaveCommand(ctx);
        case Straight:
            next = straight(ctx);
            break;
        case Freehand:
            next = freehand(ctx);
            break;
        case Width:
            chooseWidth(ctx);
            break;
        default:
            break;
        }
        if (next) return *next;
    }
}

} // namespace miravelt
