/*
 * Runs the Transpose sub-menu, pairing each hot key with a mirror by position. Neither mirror has
 * a shape rule, since a block of any width and height can be mirrored in place.
 */
#include "block/block_transpose_menu.h"

#include "block/block_repeat.h"
#include "block/block_transpose.h"
#include "core/context.h"

#include <array>

namespace miravelt {

namespace {

// The title's 10 columns come first: H is at 10 + 2 = 12, V at 10 + 14 = 24.
constexpr MenuItem TransposeItems[] = {{12, 'H'}, {24, 'V'}};
constexpr MenuLine TransposeMenu{"Transpose:", "  Horizontal  Vertical", TransposeItems};
static_assert(menuLineIsConsistent(TransposeMenu));

// In item order.
constexpr std::array<BlockRepeat, 2> TransposeOperations = {{
    {"Horizontal transpose", nullptr, Fit::PulledIn, Brush::OncePerPress,
     [](Context& ctx) { mirrorHorizontal(ctx.display, ctx.blockRect.rect); }},
    {"Vertical transpose", nullptr, Fit::PulledIn, Brush::OncePerPress,
     [](Context& ctx) { mirrorVertical(ctx.display, ctx.blockRect.rect); }},
}};
static_assert(TransposeOperations.size() == std::size(TransposeItems));

} // namespace

ItemEnd blockTranspose(Context& ctx) {
    return runSubMenu(ctx, TransposeMenu, repeatItem<TransposeOperations>);
}

} // namespace miravelt
