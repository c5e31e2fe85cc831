#pragma once
// One point request of a command: how point input ended.

#include <cstdint>

namespace miravelt {

struct Context;

enum class PointTaken : uint8_t {
    Esc,     // back to the command's menu
    Command, // another command was chosen: hand over to it
    Point,   // Enter on the drawing area at the cursor
};

PointTaken takePoint(Context& ctx);

// A point request for a block that must lie on the drawing area: after
// "Out of bounds" it asks again, AnchorMode untouched. On Point the block is
// in ctx.blockRect.
PointTaken takeFittingBlock(Context& ctx);

} // namespace miravelt
