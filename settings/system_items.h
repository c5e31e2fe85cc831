#pragma once
// The items of the System menu, each in a file of its own. An item ends with
// nothing (back to the System menu on that item) or with where control goes
// when another command was chosen meanwhile.

#include "core/menu_command.h"

namespace miravelt {

struct Context;

// Cartesian with an origin and a positive direction, or Offset.
ItemEnd coordinatesItem(Context& ctx);
// The ALT cursor steps.
ItemEnd keyboardItem(Context& ctx);
// The mouse's port, or none, and its brush.
ItemEnd mouseItem(Context& ctx);
// Undo on or off.
ItemEnd undoItem(Context& ctx);

} // namespace miravelt
