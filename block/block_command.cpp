#include "block/block_command.h"

#include "block/block_copy_move.h"
#include "block/block_fill.h"
#include "core/context.h"
#include "core/menu_line.h"
#include "core/menu_strip.h"
#include "core/undo.h"

#include <array>

namespace miravelt {

namespace {

constexpr uint8_t BlockCommandIndex = 18;

constexpr MenuItem BlockItems[] = {{8, 'C'},  {14, 'M'}, {20, 'F'}, {26, 'S'},
                                   {33, 'R'}, {41, 'T'}, {52, 'B'}, {61, 'P'}};
constexpr MenuLine BlockMenu{"Block:", "  Copy  Move  Fill  Scale  Rotate  Transpose  Boolean  Palette",
                             BlockItems};
static_assert(menuLineIsConsistent(BlockMenu));

// The operation of each menu item, in item order. Scale, Rotate, Transpose,
// Boolean and Palette have no operation yet: choosing them shows the menu again.
constexpr std::array<BlockOperation, 8> BlockOperations = {
    blockCopy, blockMove, blockFill, nullptr, nullptr, nullptr, nullptr, nullptr,
};
static_assert(BlockOperations.size() == std::size(BlockItems));

} // namespace

Next blockCommand(Context& ctx) {
    // One snapshot: undo goes back to the picture as it was when Block began.
    takeUndoSnapshot(ctx);
    enterCommand(ctx, BlockCommandIndex, 1);
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, BlockMenu);
        if (item == 0) {
            return leaveCommand(ctx);
        }
        const BlockOperation operation = BlockOperations[item - 1];
        if (!operation) continue;
        if (const BlockOperationEnd end = operation(ctx)) return *end;
        // Back from the operation with its item highlighted.
        ctx.menu.CurrentItem = item;
    }
}

} // namespace miravelt
