#pragma once
// The File command's Fill-pattern submenu: load, save, directory, remove.

#include "core/menu_command.h"

namespace miravelt {

ItemEnd patternFiles(Context& ctx);

} // namespace miravelt
