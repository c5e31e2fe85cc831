/*
 * Offers Enlarge and Shrink through a menu line and a table in the same order, both under the
 * even-size rule because they work on pairs of columns and rows.
 */
#include "block/block_scale_menu.h"

#include "block/block_repeat.h"
#include "block/block_scale.h"
#include "block/block_shape_rules.h"
#include "core/context.h"

#include <array>

namespace miravelt {

namespace {

// "Scale:" takes 6 columns, so E at place 2 of the text is column 8, and S at place 11 is column
// 17.
constexpr MenuItem ScaleItems[] = {{8, 'E'}, {17, 'S'}};
constexpr MenuLine ScaleMenu{"Scale:", "  Enlarge  Shrink", ScaleItems};
static_assert(menuLineIsConsistent(ScaleMenu));

// In item order.
constexpr std::array<BlockRepeat, 2> ScaleOperations = {{
    {"Scale:  enlarge small block to large block", evenSizeRule, Fit::WholeBlock, Brush::OncePerPress,
     [](Context& ctx) { enlargeBlock(ctx.display, ctx.blockRect.rect); }},
    {"Scale:  shrink large block to small block", evenSizeRule, Fit::WholeBlock, Brush::OncePerPress,
     [](Context& ctx) { shrinkBlock(ctx.display, ctx.blockRect.rect); }},
}};
static_assert(ScaleOperations.size() == std::size(ScaleItems));

} // namespace

ItemEnd blockScale(Context& ctx) { return runSubMenu(ctx, ScaleMenu, repeatItem<ScaleOperations>); }

} // namespace miravelt
