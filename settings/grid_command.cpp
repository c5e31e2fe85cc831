/*
 * Runs the Grid command: a menu whose items place a permanent or temporary grid, or change the
 * grid settings. The two placing items share placeFirstRectangle, which sets up the input state,
 * and then loop on takePoint while snapGridRectangle holds the rectangle to whole spacings. A
 * permanent grid is drawn and the loop goes on for another; a temporary one ends its item once
 * placed. An item returns nothing to go back to the menu, or the result of handOver when another
 * command was chosen.
 */
#include "settings/grid_command.h"

#include "core/block_anchor.h"
#include "core/block_bounds.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/menu_command.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "settings/grid_snap.h"
#include "settings/permanent_grid.h"

#include <array>
#include <optional>

namespace miravelt {

namespace {

// Each number is the column of the item's key letter, counted from 0 at the start of the title:
// "Grid:" takes 5 columns and two spaces follow, so P stands at 7. Changing a label's length
// shifts the numbers after it.
constexpr MenuItem GridItems[] = {{7, 'P'}, {18, 'T'}, {29, 'F'}, {37, 'S'}, {43, 'X'}, {54, 'Y'}};
constexpr MenuLine GridMenu{"Grid:", "  Permanent  Temporary  Format  Size  X-spacing  Y-spacing", GridItems};
static_assert(menuLineIsConsistent(GridMenu));

constexpr MenuItem FormatItems[] = {{14, 'S'}, {21, 'D'}};
constexpr MenuLine FormatMenu{"Line format:", "  Solid  Dotted", FormatItems};
static_assert(menuLineIsConsistent(FormatMenu));

constexpr MenuItem SizeItems[] = {{7, 'V'}, {17, 'F'}};
constexpr MenuLine SizeMenu{"Size:", "  Variable  Fixed", SizeItems};
static_assert(menuLineIsConsistent(SizeMenu));

constexpr NumberPrompt XSpacingPrompt{"X-spacing: ", 2, 1, 99, 1, false};
constexpr NumberPrompt YSpacingPrompt{"Y-spacing: ", 2, 1, 99, 1, false};

// The first rectangle: one spacing each way, the cursor at its top-right corner.
void placeFirstRectangle(Context& ctx, std::string_view prompt) {
    InteractionState& in = ctx.input;
    const GridSettings& s = ctx.grid.settings;
    // y grows downwards, so the bottom-left anchor has the larger y: with the cursor at (100, 50)
    // and spacings of 10 and 8 it is (90, 58).
    in.anchor = {static_cast<int16_t>(in.cursor.x - s.xSpacing),
                 static_cast<int16_t>(in.cursor.y + s.ySpacing)};
    in.pointCallback = snapGridRectangle;
    in.pointPrompt = prompt;
    in.blockOutlineMode = true;
}

ItemEnd permanentGrid(Context& ctx) {
    InteractionState& in = ctx.input;
    placeFirstRectangle(ctx, "Permanent grid");
    // The status row shows "Wide" for lines drawn with a wide brush.
    in.widthInUse = ctx.grid.settings.lineFormat == GridLineFormat::Solid;
    for (;;) {
        // Leftovers gathered while the previous rectangle was moved must not count towards this
        // one.
        resetGridSnap(ctx);
        in.anchorMode = AnchorModeKind::AnchorFollows;
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            endBlockPlacement(ctx);
            in.widthInUse = false;
            return std::nullopt;
        case PointTaken::Command:
            endBlockPlacement(ctx);
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        normaliseBlock(ctx);
        if (!ctx.blockRect.blockInBounds) {
            checkBlockBounds(ctx);
            continue;
        }
        // Declared inside the loop body, so the guard ends with this pass, after the drawing and
        // before the next point is taken.
        GridAside grid(ctx);
        drawPermanentGrid(ctx, in.anchor, in.cursor);
    }
}

// Each way out of temporaryGrid goes through here, because the strip toggle it switched off has to
// be switched on again.
void endTemporaryRectangle(Context& ctx) {
    ctx.input.stripToggleEnabled = true;
    endBlockPlacement(ctx);
}

ItemEnd temporaryGrid(Context& ctx) {
    InteractionState& in = ctx.input;
    // Until a new grid is placed there is none; Esc leaves it so.
    removeTemporaryGrid(ctx);
    placeFirstRectangle(ctx, "Temporary grid");
    in.anchorMode = AnchorModeKind::AnchorFollows;
    // The strip stays where it is, so no dot can come to lie under it.
    in.stripToggleEnabled = false;
    for (;;) {
        resetGridSnap(ctx);
        switch (takePoint(ctx)) {
        case PointTaken::Esc:
            endTemporaryRectangle(ctx);
            return std::nullopt;
        case PointTaken::Command:
            endTemporaryRectangle(ctx);
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        normaliseBlock(ctx);
        // placeTemporaryGrid is tried only for a rectangle within bounds; when either test fails,
        // the loop asks for a point again instead of ending the item.
        if (!ctx.blockRect.blockInBounds || !placeTemporaryGrid(ctx)) {
            checkBlockBounds(ctx);
            continue;
        }
        endTemporaryRectangle(ctx);
        return std::nullopt;
    }
}

// Turns a setting into a menu item and back: value 1 preselects item 2, and choosing item 1 stores
// 0. The enumerators must therefore be numbered from 0 in menu order. Item 0 means nothing was
// chosen and keeps the setting.
template <typename Setting> void chooseSetting(Context& ctx, const MenuLine& menu, Setting& setting) {
    ctx.menu.currentItem = static_cast<uint16_t>(static_cast<int>(setting) + 1);
    const uint16_t item = showAndChoose(ctx, menu);
    if (item != 0) setting = static_cast<Setting>(item - 1);
}

ItemEnd lineFormat(Context& ctx) {
    chooseSetting(ctx, FormatMenu, ctx.grid.settings.lineFormat);
    return std::nullopt;
}

ItemEnd gridSize(Context& ctx) {
    chooseSetting(ctx, SizeMenu, ctx.grid.settings.size);
    return std::nullopt;
}

// A new spacing takes effect with the next rectangle, since placeFirstRectangle and
// snapGridRectangle read it from the settings when they run.
ItemEnd xSpacing(Context& ctx) {
    readNumber(ctx, XSpacingPrompt, ctx.grid.settings.xSpacing);
    return std::nullopt;
}

ItemEnd ySpacing(Context& ctx) {
    readNumber(ctx, YSpacingPrompt, ctx.grid.settings.ySpacing);
    return std::nullopt;
}

// In menu item order.
constexpr std::array<ItemHandler, 6> GridItemHandlers = {
    permanentGrid, temporaryGrid, lineFormat, gridSize, xSpacing, ySpacing,
};
// Checks the count alone; two handlers swapped would still compile and answer to each other's
// items.
static_assert(GridItemHandlers.size() == std::size(GridItems));

} // namespace

// One snapshot: undo takes back every permanent grid drawn since.
Next gridCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::Grid, GridMenu, GridItemHandlers});
}

// The Grid command in the strip. Its icon, a grid, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord GridCommandRecord = {
    CommandIndex::Grid, 'G', 58, commandLabel("Grid"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111177777777777777777777777777777111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111177777777777777777777777777777111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111177777777777777777777777777777111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111177777777777777777777777777777111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111171111117111111711111171111117111110",
     "0111177777777777777777777777777777111110",
     "0111111111111111111111111111111111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    gridCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(GridCommandRecord.icon) && GridCommandRecord.key >= 'A' &&
              GridCommandRecord.key <= 'Z');

} // namespace miravelt
