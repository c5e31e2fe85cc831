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

// The Block command in the strip. Its icon, a cube with a B on its front, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord BlockCommandRecord = {
    CommandIndex::Block, 'B', 49, commandLabel("Block"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111111111110000000000000000000000011110",
     "0111111111005555555555555555555555301110",
     "0111111100555555555555555555555533301110",
     "0111111055555555555555555555553333301110",
     "0111100555555555555555555555533333301110",
     "0111055555555555555555555553333333301110",
     "0110777777777777777777777733333333301110",
     "0110777777777777777777777733333333301110",
     "0110777777222222222777777733333333301110",
     "0110777777227777772277777733333333301110",
     "0110777777227777772277777733333333301110",
     "0110777777222222222777777733333333301110",
     "0110777777227777772277777733333333301110",
     "0110777777227777772277777733333333011110",
     "0110777777227777772277777733333300111110",
     "0110777777222222222777777733330011111110",
     "0110777777777777777777777733301111111110",
     "0110777777777777777777777730011111111110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    blockCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(BlockCommandRecord.icon) && BlockCommandRecord.key >= 'A' &&
              BlockCommandRecord.key <= 'Z');

} // namespace miravelt
