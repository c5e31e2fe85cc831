#include "settings/system_coordinates.h"

#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/point_input.h"
#include "settings/system_items.h"

namespace miravelt {

namespace {

constexpr MenuItem CoordinatesItems[] = {{14, 'C'}, {25, 'O'}};
constexpr MenuLine CoordinatesMenu{"Coordinates:", "  Cartesian  Offset", CoordinatesItems};
static_assert(menuLineIsConsistent(CoordinatesMenu));

constexpr MenuItem PositiveItems[] = {{11, 'D'}, {23, 'R'}, {33, 'U'}, {42, 'L'}};
constexpr MenuLine PositiveMenu{"Positive:", "  Down/right  Right/up  Up/left  Left/down", PositiveItems};
static_assert(menuLineIsConsistent(PositiveMenu));
static_assert(std::size(PositiveItems) == PositiveDirections.size());

constexpr uint16_t OffsetItem = 2;

// The origin of a positive direction: Esc goes back to the Positive menu.
enum class OriginEnd { Chosen, Esc, Command };

OriginEnd chooseOrigin(Context& ctx, uint8_t positiveItem) {
    InteractionState& in = ctx.input;
    in.PointPrompt = "Move cursor to new origin";
    in.pointCallback = nullptr;
    in.BlockOutlineMode = false;
    in.anchorMode = AnchorMode::AnchorNone;
    in.cursor = ctx.system.CoordinateOrigin;
    pointInput(ctx);
    if (in.EnterFlag == 0) return OriginEnd::Esc;
    if (in.ChosenIndex != 0) return OriginEnd::Command;
    setCartesian(ctx.system, positiveItem, in.cursor);
    return OriginEnd::Chosen;
}

} // namespace

void setCartesian(SystemSettings& settings, uint8_t positiveItem, Point origin) {
    if (positiveItem < 1 || positiveItem > PositiveDirections.size()) return;
    const PositiveDirectionRow& row = PositiveDirections[positiveItem - 1];
    settings.PositiveDirection = positiveItem;
    settings.xSign = row.xSign;
    settings.ySign = row.ySign;
    settings.CoordinateOrigin = origin;
    settings.coordinateMode = CoordinateMode::Cartesian;
}

SystemItemEnd coordinatesItem(Context& ctx) {
    for (;;) {
        ctx.menu.CurrentItem = static_cast<uint16_t>(static_cast<uint16_t>(ctx.system.coordinateMode) + 1);
        const uint16_t mode = showAndChoose(ctx, CoordinatesMenu);
        if (mode == 0) return std::nullopt;
        if (mode == OffsetItem) {
            ctx.system.coordinateMode = CoordinateMode::Offset;
            return std::nullopt;
        }
        // Cartesian: the positive direction, then the origin. Esc at the
        // origin comes back here on the direction just chosen.
        ctx.menu.CurrentItem = ctx.system.PositiveDirection;
        for (;;) {
            showStripIfHidden(ctx);
            const uint16_t direction = showAndChoose(ctx, PositiveMenu);
            if (direction == 0) break;
            switch (chooseOrigin(ctx, static_cast<uint8_t>(direction))) {
            case OriginEnd::Chosen:
                return std::nullopt;
            case OriginEnd::Command:
                return handOver(ctx);
            case OriginEnd::Esc:
                ctx.menu.CurrentItem = direction;
                continue;
            }
        }
    }
}

} // namespace miravelt
