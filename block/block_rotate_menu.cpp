#include "block/block_rotate_menu.h"

#include "block/block_repeat.h"
#include "block/block_rotate.h"
#include "block/block_shape_rules.h"
#include "core/context.h"

#include <array>

namespace miravelt {

namespace {

constexpr uint16_t RotateItemOfBlockMenu = 5;

constexpr MenuItem RotateItems[] = {{9, 'C'}, {20, 'L'}, {26, 'R'}, {33, 'U'}, {37, 'D'}};
constexpr MenuLine RotateMenu{"Rotate:", "  Clockwise  Left  Right  Up  Down", RotateItems};
static_assert(menuLineIsConsistent(RotateMenu));

template <ScrollDirection Direction> void scroll(Context& ctx) {
    scrollBlock(ctx.display, ctx.blockRect.rect, Direction);
}

// In item order.
constexpr std::array<BlockRepeat, 5> RotateOperations = {{
    {"Rotate block clockwise", squareRule, true, false,
     [](Context& ctx) { rotateClockwise(ctx.display, ctx.blockRect.rect); }},
    {"Rotate block left", nullptr, false, false, scroll<ScrollDirection::Left>},
    {"Rotate block right", nullptr, false, false, scroll<ScrollDirection::Right>},
    {"Rotate block up", nullptr, false, false, scroll<ScrollDirection::Up>},
    {"Rotate block down", nullptr, false, false, scroll<ScrollDirection::Down>},
}};
static_assert(RotateOperations.size() == std::size(RotateItems));

ItemEnd runRotateItem(Context& ctx, uint16_t item) { return repeatOnBlock(ctx, RotateOperations[item - 1]); }

} // namespace

ItemEnd blockRotate(Context& ctx) {
    return runBlockSubMenu(ctx, RotateMenu, RotateItemOfBlockMenu, runRotateItem);
}

} // namespace miravelt
