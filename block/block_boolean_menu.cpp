/*
 * Runs a sub-menu whose items combine a placed block with the current colour by AND, OR or XOR.
 * The item chosen picks a BlockRepeat entry, and repeatOnBlock then takes the blocks and applies
 * that entry's operation to each.
 */
#include "block/block_boolean_menu.h"

#include "block/block_boolean.h"
#include "block/block_repeat.h"
#include "core/context.h"

#include <array>

namespace miravelt {

namespace {

constexpr MenuItem BooleanItems[] = {{10, 'A'}, {15, 'O'}, {19, 'X'}};
constexpr MenuLine BooleanMenu{"Boolean:", "  And  Or  Xor", BooleanItems};
static_assert(menuLineIsConsistent(BooleanMenu));

template <BooleanOp Op> void combine(Context& ctx) {
    combineBlock(ctx.display, ctx.blockRect.rect, Op, ctx.input.currentColor);
}

// In item order. Xor repeats only once a press: held, it would flicker the
// block between two pictures.
constexpr std::array<BlockRepeat, 3> BooleanOperations = {{
    {"AND block with current color", nullptr, Fit::PulledIn, Brush::Repeats, combine<BooleanOp::And>},
    {"OR block with current color", nullptr, Fit::PulledIn, Brush::Repeats, combine<BooleanOp::Or>},
    {"XOR block with current color", nullptr, Fit::PulledIn, Brush::OncePerPress, combine<BooleanOp::Xor>},
}};
// Only the counts are compared, so the order must be kept by hand: item 3, 'X', reads entry 2.
static_assert(BooleanOperations.size() == std::size(BooleanItems));

} // namespace

ItemEnd blockBoolean(Context& ctx) { return runSubMenu(ctx, BooleanMenu, repeatItem<BooleanOperations>); }

} // namespace miravelt
