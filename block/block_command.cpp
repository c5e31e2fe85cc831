#include "block/block_command.h"

#include "block/block_boolean_menu.h"
#include "block/block_copy_move.h"
#include "block/block_fill.h"
#include "block/block_palette_menu.h"
#include "block/block_rotate_menu.h"
#include "block/block_scale_menu.h"
#include "block/block_transpose_menu.h"
#include "core/menu_command.h"

#include <array>

namespace miravelt {

namespace {

constexpr MenuItem BlockItems[] = {{8, 'C'},  {14, 'M'}, {20, 'F'}, {26, 'S'},
                                   {33, 'R'}, {41, 'T'}, {52, 'B'}, {61, 'P'}};
constexpr MenuLine BlockMenu{"Block:", "  Copy  Move  Fill  Scale  Rotate  Transpose  Boolean  Palette",
                             BlockItems};
static_assert(menuLineIsConsistent(BlockMenu));

// The operation or sub-menu of each menu item, in item order.
constexpr std::array<ItemHandler, 8> BlockOperations = {
    blockCopy, blockMove, blockFill, blockScale, blockRotate, blockTranspose, blockBoolean, blockPalette,
};
static_assert(BlockOperations.size() == std::size(BlockItems));

} // namespace

// One snapshot: undo goes back to the picture as it was when Block began.
Next blockCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::Block, BlockMenu, BlockOperations});
}

} // namespace miravelt
