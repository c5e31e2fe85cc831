#pragma once
// What the operations of the Block sub-menus share: a block placed and worked
// on again at every Enter, and the sub-menu that leads to them.

#include "block/block_placement.h"
#include "core/interaction_state.h"
#include "core/menu_command.h"
#include "core/menu_line.h"

#include <string_view>

namespace miravelt {

// Enlarge, Shrink and Clockwise need the whole block inside the drawing area
// and report "Out of bounds" otherwise; the others work on the rectangle
// pulled into it.
enum class Fit : uint8_t { WholeBlock, PulledIn };
// And, Or and Palette repeat while the middle button is held under the
// Continuous brush; the others once a press.
enum class Brush : uint8_t { Repeats, OncePerPress };

struct BlockRepeat {
    std::string_view prompt;
    PointCallback shapeRule; // keeps the block to the operation's shape, or none
    Fit fit;
    Brush brush;
    // The work on the current BlockRect, with the temporary grid put aside.
    void (*operation)(Context&);
};

// Places the first block and repeats the operation at every Enter until Esc
// (nothing: back to the sub-menu) or a command (where control goes next).
ItemEnd repeatOnBlock(Context& ctx, const BlockRepeat& repeat);

// A sub-menu of the Block menu: starts on its first item; Esc goes back to
// the Block menu (which comes back on the sub-menu's item); an item that ends
// with nothing comes back to the sub-menu on that item.
ItemEnd runBlockSubMenu(Context& ctx, const MenuLine& menu, ItemEnd (*runItem)(Context&, uint16_t item));

} // namespace miravelt
