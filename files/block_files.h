#pragma once
// The File command's Block file submenu: load (and place), save (after
// choosing the block), directory, remove.

#include "core/menu_command.h"

namespace miravelt {

ItemEnd blockFiles(Context& ctx);

} // namespace miravelt
