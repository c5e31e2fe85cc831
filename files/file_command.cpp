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

// The File command in the strip. Its icon, a diskette with its label, hub and head slot, one
// colour digit a pixel (0 black to 7 white); pixels are nearly twice as tall
// as wide, so the drawing looks squashed here.
// clang-format off
constexpr CommandRecord FileCommandRecord = {
    CommandIndex::File, 'F', 63, commandLabel("File"),
    {"0000000000000000000000000000000000000000",
     "0111111111111111111111111111111111111110",
     "0111100000005555555555555555000001111110",
     "0111100000005555555550000555000000111110",
     "0111100000005555555550000555000000011110",
     "0111100000005555555550000555000000011110",
     "0111100000005555555550000555000000011110",
     "0111100000005555555550000555000000011110",
     "0111100000005555555555555555000000011110",
     "0111100000000000000000000000000000011110",
     "0111100000000000000000000000000000011110",
     "0111100007777777777777777777777700011110",
     "0111100007777777777777777777777700011110",
     "0111100007711111111111111111117700011110",
     "0111100007777777777777777777777700011110",
     "0111100007711111111111111777777700011110",
     "0111100007777777777777777777777700011110",
     "0111100007711111111111111111777700011110",
     "0111101107777777777777777777777700011110",
     "0111100007777777777777777777777700011110",
     "0111111111111111111111111111111111111110",
     "0000000000000000000000000000000000000000"},
    fileCommand,
};
// clang-format on
static_assert(iconArtIsWellFormed(FileCommandRecord.icon) && FileCommandRecord.key >= 'A' &&
              FileCommandRecord.key <= 'Z');

} // namespace miravelt
