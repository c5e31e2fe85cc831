#pragma once
// A submenu of the File command, shown until Esc; each item comes back to it
// on the same item.

#include "core/menu_command.h"

#include <span>

namespace miravelt {

ItemEnd runFileSubmenu(Context& ctx, const MenuLine& menu, std::span<const ItemHandler> items);

} // namespace miravelt
