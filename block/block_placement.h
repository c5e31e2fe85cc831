#pragma once
// What every Block operation shares while the user places its block.

#include "core/block_anchor.h"
#include "core/menu_command.h"

namespace miravelt {

struct Context;

// Point request ended with Esc: the outline goes and the menu comes back.
ItemEnd backToMenu(Context& ctx);

} // namespace miravelt
