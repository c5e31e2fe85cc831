#include "draw/conics_command.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/point_input.h"
#include "core/undo.h"
#include "draw/conic_figures.h"
#include "core/temporary_grid.h"

#include <array>
#include <optional>
#include <string_view>

namespace miravelt {

namespace {

constexpr uint8_t ConicsIndex = 15;

enum ConicsItem : uint16_t { Circle = 1, Ellipse, Arc, Rectangle, Polygon, Tilt };

constexpr MenuItem ConicsItems[] = {{9, 'C'}, {17, 'E'}, {26, 'A'}, {31, 'R'}, {42, 'P'}, {51, 'T'}};
constexpr MenuLine ConicsMenu{"Conics:", "  Circle  Ellipse  Arc  Rectangle  Polygon  Tilt", ConicsItems};
static_assert(menuLineIsConsistent(ConicsMenu));

constexpr MenuItem PolygonItems[] = {{10, 'T'}, {20, 'S'}, {28, 'P'}, {38, 'H'}, {47, 'O'}, {56, 'D'}};
constexpr MenuLine PolygonMenu{"Polygon:", "  Triangle  Square  Pentagon  Hexagon  Octagon  Decagon",
                               PolygonItems};
static_assert(menuLineIsConsistent(PolygonMenu));

// Sides of Triangle, Square, Pentagon, Hexagon, Octagon, Decagon.
constexpr std::array<uint16_t, 6> PolygonSideCounts = {3, 4, 5, 6, 8, 10};
static_assert(PolygonSideCounts.size() == std::size(PolygonItems));

// Segments of the Ellipse routine before its size class is applied.
constexpr uint16_t EllipseSides = 120;

constexpr NumberPrompt TiltPrompt{"Tilt angle: ", 3, 0, 357, 3, true};

// A new figure starts with this box: the anchor is its lower-left corner.
constexpr Point StartingAnchorOffset{-17, 9};

struct Figure {
    std::string_view prompt;
    PointCallback routine;
};

// Places the figure until Esc (nothing) or another command (where control goes next).
std::optional<Next> place(Context& ctx, const Figure& figure) {
    InteractionState& in = ctx.input;
    in.anchor = {static_cast<int16_t>(in.cursor.x + StartingAnchorOffset.x),
                 static_cast<int16_t>(in.cursor.y + StartingAnchorOffset.y)};
    in.PointPrompt = figure.prompt;
    in.pointCallback = figure.routine;
    for (;;) {
        // After each Enter the anchor follows again at its current offset.
        in.AnchorMode = AnchorModeKind::AnchorFollows;
        ctx.conics.figureMode = LineMode::Preview;
        pointInput(ctx);
        if (in.EnterFlag == 0) return std::nullopt;
        if (in.ChosenIndex != 0) return handOver(ctx);
        ctx.conics.figureMode = LineMode::Final;
        toggleGrid(ctx);
        figure.routine(ctx);
        toggleGrid(ctx);
        ctx.conics.figureMode = LineMode::Preview;
        rearmEnterLatch(ctx);
    }
}

std::optional<Next> polygons(Context& ctx) {
    ctx.menu.CurrentItem = 1;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, PolygonMenu);
        if (item == 0) {
            ctx.menu.CurrentItem = Polygon;
            return std::nullopt;
        }
        ctx.conics.PolygonSides = PolygonSideCounts[static_cast<std::size_t>(item - 1)];
        ctx.conics.aspect = true;
        if (auto next = place(ctx, {"Polygon", drawEllipse})) return next;
        ctx.input.AnchorMode = AnchorModeKind::AnchorNone;
        ctx.menu.CurrentItem = item;
    }
}

// The menu stays on Tilt whether the angle was taken or not.
void tiltEntry(Context& ctx) {
    uint16_t degrees = ctx.conics.TiltAngle.angle;
    if (readNumber(ctx, TiltPrompt, degrees)) ctx.conics.TiltAngle = tiltTermsOf(degrees);
}

} // namespace

Next conicsCommand(Context& ctx) {
    takeUndoSnapshot(ctx);
    ctx.input.WidthInUse = true;
    enterCommand(ctx, ConicsIndex, Circle);
    ConicState& conic = ctx.conics;
    for (;;) {
        showStripIfHidden(ctx);
        ctx.input.AngleKeyTarget = AngleKeyTargetKind::TiltAngle;
        std::optional<Next> next;
        switch (showAndChoose(ctx, ConicsMenu)) {
        case 0:
            return leaveCommand(ctx);
        case Circle:
            conic.aspect = true;
            // The circle is never tilted.
            ctx.input.AngleKeyTarget = AngleKeyTargetKind::None;
            next = place(ctx, {"Circle", drawCircle});
            break;
        case Ellipse:
            conic.aspect = false;
            conic.PolygonSides = EllipseSides;
            next = place(ctx, {"Ellipse", drawEllipse});
            break;
        case Arc:
            next = place(ctx, {"Arc", drawArc});
            break;
        case Rectangle:
            next = place(ctx, {"Rectangle", drawRectangle});
            break;
        case Polygon:
            next = polygons(ctx);
            break;
        case Tilt:
            tiltEntry(ctx);
            break;
        default:
            break;
        }
        if (next) return *next;
    }
}

} // namespace miravelt
