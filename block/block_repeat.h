#pragma once
// What the operations of the Block sub-menus share: a block placed and worked
// on again at every Enter.

#include "block/block_placement.h"
#include "core/menu_command.h"
#include "core/menu_line.h"
#include "core/state/interaction_state.h"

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

// The item of a sub-menu whose item i repeats entry i - 1 of the table.
template <const auto& Operations> ItemEnd repeatItem(Context& ctx, uint16_t item) {
    return repeatOnBlock(ctx, Operations[item - 1]);
}

} // namespace miravelt
