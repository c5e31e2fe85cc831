#include "files/file_command.h"

#include "core/menu_command.h"
#include "files/block_files.h"
#include "files/change_directory.h"
#include "files/file_menus.h"
#include "files/pattern_files.h"
#include "files/picture_files.h"

#include <array>

namespace miravelt {

namespace {

ItemEnd driveItem(Context& ctx) {
    changeDirectory(ctx);
    return std::nullopt;
}

// File menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 4> FileItemHandlers = {pictureFiles, blockFiles, patternFiles, driveItem};

} // namespace

// The snapshot taken on entry lets Undo bring back the picture from before a load.
Next fileCommand(Context& ctx) {
    return runMenuCommand(ctx, {CommandIndex::File, file_menus::FileMenu, FileItemHandlers});
}

} // namespace miravelt
