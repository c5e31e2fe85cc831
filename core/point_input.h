#pragma once
// The one input loop: moves the cursor (and the anchor), keeps the status row
// up to date, and ends on Enter, Esc or a command.

#include <cstdint>

namespace miravelt {

struct Context;

// Results in ctx.input.chosenIndex and ctx.input.enterFlag.
void pointInput(Context& ctx);

// Waits for any key, or a mouse button: left Esc, middle Enter, right Insert.
uint16_t waitKeyOrButton(Context& ctx);

// Moves the cursor by a step, clamped to the Canvas; the anchor follows by the
// step really made unless it is fixed.
void stepCursor(Context& ctx, int dx, int dy);

} // namespace miravelt
