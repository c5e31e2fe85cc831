/*
 * Runs the Coordinates item, which sets how positions are shown. Offset is stored at once;
 * Cartesian needs a direction and then an origin point, and neither is stored until both are
 * known, when setCartesian writes them together. Two nested loops carry the way back: leaving the
 * direction menu returns to the mode menu, and Esc at the origin returns to the direction menu.
 */
#include "settings/system_coordinates.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/take_point.h"
#include "settings/system_items.h"

namespace miravelt {

namespace {

constexpr MenuItem CoordinatesItems[] = {{14, 'C'}, {25, 'O'}};
constexpr MenuLine CoordinatesMenu{"Coordinates:", "  Cartesian  Offset", CoordinatesItems};
static_assert(menuLineIsConsistent(CoordinatesMenu));

constexpr MenuItem PositiveItems[] = {{11, 'D'}, {23, 'R'}, {33, 'U'}, {42, 'L'}};
constexpr MenuLine PositiveMenu{"Positive:", "  Down/right  Right/up  Up/left  Left/down", PositiveItems};
static_assert(menuLineIsConsistent(PositiveMenu));
// A chosen item indexes PositiveDirections, so the two must be of equal length.
static_assert(std::size(PositiveItems) == PositiveDirections.size());

constexpr uint16_t OffsetItem = 2;

// The new origin, from the old one on: a point of the drawing area.
PointTaken takeOrigin(Context& ctx) {
    InteractionState& in = ctx.input;
    in.pointPrompt = "Move cursor to new origin";
    // The callback and the outline serve rectangle input, and a single point needs neither.
    in.pointCallback = nullptr;
    in.blockOutlineMode = false;
    in.anchorMode = AnchorModeKind::AnchorNone;
    in.cursor = ctx.system.coordinateOrigin;
    return takePoint(ctx);
}

} // namespace

void setCartesian(SystemState& settings, uint8_t positiveItem, Point origin) {
    // An item outside the table is ignored and leaves the settings as they were. Item 2, Right/up,
    // reads row 1 and gives xSign 1 and ySign -1.
    if (positiveItem < 1 || positiveItem > PositiveDirections.size()) return;
    const PositiveDirectionRow& row = PositiveDirections[positiveItem - 1];
    settings.positiveDirection = positiveItem;
    settings.xSign = row.xSign;
    settings.ySign = row.ySign;
    settings.coordinateOrigin = origin;
    settings.coordinateMode = CoordinateModeKind::Cartesian;
}

ItemEnd coordinatesItem(Context& ctx) {
    for (;;) {
        ctx.menu.currentItem = static_cast<uint16_t>(static_cast<uint16_t>(ctx.system.coordinateMode) + 1);
        const uint16_t mode = showAndChoose(ctx, CoordinatesMenu);
        if (mode == 0) return std::nullopt;
        if (mode == OffsetItem) {
            // The origin and signs are left alone, so the next Cartesian choice starts from them.
            ctx.system.coordinateMode = CoordinateModeKind::Offset;
            return std::nullopt;
        }
        // Cartesian: the positive direction, then the origin. Esc at the
        // origin comes back here on the direction just chosen.
        ctx.menu.currentItem = ctx.system.positiveDirection;
        for (;;) {
            showStripIfHidden(ctx);
            const uint16_t direction = showAndChoose(ctx, PositiveMenu);
            if (direction == 0) break;
            switch (takeOrigin(ctx)) {
            case PointTaken::Point:
                setCartesian(ctx.system, static_cast<uint8_t>(direction), ctx.input.cursor);
                return std::nullopt;
            case PointTaken::Command:
                return handOver(ctx);
            case PointTaken::Esc:
                ctx.menu.currentItem = direction;
                // Continues the inner for loop, not just the switch.
                continue;
            }
        }
    }
}

} // namespace miravelt
