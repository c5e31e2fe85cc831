#pragma once
// The File command's Picture submenu: load, save, directory, remove, load mode.

#include "core/menu_command.h"

namespace miravelt {

ItemEnd pictureFiles(Context& ctx);

} // namespace miravelt
