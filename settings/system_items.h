#pragma once
// The items of the System menu, each in a file of its own. An item ends with
// nothing (back to the System menu on that item) or with where control goes
// when another command was chosen meanwhile.

#include "core/command.h"

#include <optional>

namespace miravelt {

struct Context;

using SystemItemEnd = std::optional<Next>;

// Cartesian with an origin and a positive direction, or Offset.
SystemItemEnd coordinatesItem(Context& ctx);
// The ALT cursor steps.
SystemItemEnd keyboardItem(Context& ctx);
// The mouse's port, or none, and its brush.
SystemItemEnd mouseItem(Context& ctx);
// Undo on or off.
SystemItemEnd undoItem(Context& ctx);

} // namespace miravelt
