#include "draw/conics_command.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "core/menu_strip.h"
#include "core/mouse.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "draw/conic_figures.h"

#include <array>
#include <string_view>

namespace miravelt {

namespace {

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
    // The circle is never tilted; the other figures turn with the angle keys.
    AngleKeyTargetKind angleKeys = AngleKeyTargetKind::TiltAngle;
};

// Places the figure until Esc (nothing) or another command (where control goes next).
ItemEnd place(Context& ctx, const Figure& figure) {
    InteractionState& in = ctx.input;
    in.angleKeyTarget = figure.angleKeys;
    in.anchor = {static_cast<int16_t>(in.cursor.x + StartingAnchorOffset.x),
                 static_cast<int16_t>(in.cursor.y + StartingAnchorOffset.y)};
    in.pointPrompt = figure.prompt;
    in.pointCallback = figure.routine;
    for (;;) {
        // After each Enter the anchor follows again at its current offset.
        in.anchorMode = AnchorModeKind::AnchorFollows;
        ctx.conics.figureMode = LineMode::Preview;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            return std::nullopt;
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        ctx.conics.figureMode = LineMode::Final;
        {
            GridAside grid(ctx);
            figure.routine(ctx);
        }
        ctx.conics.figureMode = LineMode::Preview;
        rearmEnterLatch(ctx);
    }
}

ItemEnd polygons(Context& ctx) {
    ctx.menu.currentItem = 1;
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, PolygonMenu);
        if (item == 0) {
            ctx.menu.currentItem = Polygon;
            return std::nullopt;
        }
        ctx.conics.polygonSides = PolygonSideCounts[static_cast<std::size_t>(item - 1)];
        ctx.conics.aspect = true;
        if (auto next = place(ctx, {"Polygon", drawEllipse})) return next;
        ctx.input.anchorMode = AnchorModeKind::AnchorNone;
        ctx.menu.currentItem = item;
    }
}

// The menu stays on Tilt whether the angle was taken or not.
ItemEnd tiltEntry(Context& ctx) {
    uint16_t degrees = ctx.conics.tiltAngle.angle;
    if (readNumber(ctx, TiltPrompt, degrees)) ctx.conics.tiltAngle = tiltTermsOf(degrees);
    return std::nullopt;
}

ItemEnd circle(Context& ctx) {
    ctx.conics.aspect = true;
    return place(ctx, {"Circle", drawCircle, AngleKeyTargetKind::None});
}

ItemEnd ellipse(Context& ctx) {
    ctx.conics.aspect = false;
    ctx.conics.polygonSides = EllipseSides;
    return place(ctx, {"Ellipse", drawEllipse});
}

ItemEnd arc(Context& ctx) { return place(ctx, {"Arc", drawArc}); }
ItemEnd rectangle(Context& ctx) { return place(ctx, {"Rectangle", drawRectangle}); }

// In menu item order.
constexpr ItemHandler ConicsItemHandlers[] = {circle, ellipse, arc, rectangle, polygons, tiltEntry};
static_assert(std::size(ConicsItemHandlers) == std::size(ConicsItems));

} // namespace

Next conicsCommand(Context& ctx) {
    ctx.input.widthInUse = true;
    return runMenuCommand(ctx, {CommandIndex::Conics, ConicsMenu, ConicsItemHandlers});
}

// The Conics command in the strip. Its icon, an elliptic flying saucer, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord ConicsCommandRecord = {
    CommandIndex::Conics, 'C', 36, commandLabel("Conics"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111001111111111111111110",
     "0111111111111111110660111111111111111110",
     "0111111111111110000000000111111111111110",
     "0111111111111105555555555011111111111110",
     "0111111111111055775555555501111111111110",
     "0111111111110557555555555550111111111110",
     "0111111111100555555555555550011111111110",
     "0111110000077777777777777777700000111110",
     "0111007777777777777777777777777777001110",
     "0110777777777777777777777777777777770110",
     "0107777667766776677667766776677667777010",
     "0110777777777777777777777777777777770110",
     "0111007777777333333333333337777777001110",
     "0111110000073333333333333333700000111110",
     "0111111111100003333333333000011111111110",
     "0111111111111110000000000111111111111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    conicsCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(ConicsCommandRecord.icon) && ConicsCommandRecord.key >= 'A' &&
              ConicsCommandRecord.key <= 'Z');

} // namespace miravelt
