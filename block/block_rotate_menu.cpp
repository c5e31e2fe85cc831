/*
 * Runs the Rotate sub-menu from two parallel lists: the menu line with its hot keys, and a table
 * giving each item its shape rule, fit and drawing call. An item's place ties the two together, so
 * a new item goes at the same place in both.
 */
#include "block/block_rotate_menu.h"

#include "block/block_repeat.h"
#include "block/block_rotate.h"
#include "block/block_shape_rules.h"
#include "core/context.h"

#include <array>

namespace miravelt {

namespace {

// Columns count from the start of the title: "Rotate:" fills 0 to 6 and two spaces follow, so C is
// at 9.
constexpr MenuItem RotateItems[] = {{9, 'C'}, {20, 'L'}, {26, 'R'}, {33, 'U'}, {37, 'D'}};
constexpr MenuLine RotateMenu{"Rotate:", "  Clockwise  Left  Right  Up  Down", RotateItems};
static_assert(menuLineIsConsistent(RotateMenu));

template <ScrollDirection Direction> void scroll(Context& ctx) {
    scrollBlock(ctx.display, ctx.blockRect.rect, Direction);
}

// In item order.
constexpr std::array<BlockRepeat, 5> RotateOperations = {{
    {"Rotate block clockwise", squareRule, Fit::WholeBlock, Brush::OncePerPress,
     [](Context& ctx) { rotateClockwise(ctx.display, ctx.blockRect.rect); }},
    {"Rotate block left", nullptr, Fit::PulledIn, Brush::OncePerPress, scroll<ScrollDirection::Left>},
    {"Rotate block right", nullptr, Fit::PulledIn, Brush::OncePerPress, scroll<ScrollDirection::Right>},
    {"Rotate block up", nullptr, Fit::PulledIn, Brush::OncePerPress, scroll<ScrollDirection::Up>},
    {"Rotate block down", nullptr, Fit::PulledIn, Brush::OncePerPress, scroll<ScrollDirection::Down>},
}};
// Compares the counts only; two entries in the wrong order would still compile.
static_assert(RotateOperations.size() == std::size(RotateItems));

} // namespace

ItemEnd blockRotate(Context& ctx) { return runSubMenu(ctx, RotateMenu, repeatItem<RotateOperations>); }

} // namespace miravelt
