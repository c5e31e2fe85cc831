#pragma once
// Turning undo on and off.

namespace miravelt {

struct Context;

// Off becomes on and a snapshot is taken at once, so that an undo right away
// changes nothing; on stays on. False when undo is unavailable (its memory
// could not be had at start-up): nothing changes.
bool activateUndo(Context& ctx);
// On becomes off; off and unavailable stay as they are.
void deactivateUndo(Context& ctx);

} // namespace miravelt
