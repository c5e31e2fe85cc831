/*
 * Runs the picture submenu: each handler asks for what it needs, does its work and returns to the
 * submenu. The temporary grid is put aside around loading and saving, so that it is neither stored
 * in a file nor mixed with a loaded picture.
 */
#include "files/picture_files.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "core/menu_line.h"
#include "core/temporary_grid.h"
#include "files/file_dialogs.h"
#include "files/file_menus.h"
#include "files/kind_items.h"
#include "files/picture_file.h"

#include <array>

namespace miravelt {

using namespace file_menus;

namespace {

constexpr FileKind Kind = FileKind::Picture;

ItemEnd loadItem(Context& ctx) {
    const auto name = chooseFileToLoad(ctx, Kind);
    if (!name) return std::nullopt;
    // Declared outside the block so that the grid's guard has ended before an error is shown.
    FileRead read = FileRead::NotOpened;
    {
        // The temporary grid stays over the loaded picture and out of the planes' words.
        GridAside grid(ctx);
        read = loadPicture(ctx, *name, ctx.files.loadMode);
    }
    if (read == FileRead::Refused) showFileError(ctx);
    return std::nullopt;
}

ItemEnd saveItem(Context& ctx) {
    const auto name = chooseNameToSave(ctx, Kind);
    if (!name) return std::nullopt;
    {
        GridAside grid(ctx);
        savePicture(ctx, *name);
    }
    // savePicture returns nothing; it clears this flag when it starts, so a value set here belongs
    // to this save.
    if (ctx.machine.files.criticalErrorFlag) showFileError(ctx);
    return std::nullopt;
}

ItemEnd modeItem(Context& ctx) {
    // Menu entries count from 1 and mode values from 0: value 2 marks entry 3, and choosing entry
    // 3 stores 2 again. A choice of 0 keeps the mode.
    ctx.menu.currentItem = static_cast<uint16_t>(static_cast<int>(ctx.files.loadMode) + 1);
    if (const uint16_t mode = showAndChoose(ctx, LoadModeMenu); mode != 0)
        ctx.files.loadMode = static_cast<LoadMode>(mode - 1);
    return std::nullopt;
}

// Picture menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 5> PictureItemHandlers = {loadItem, saveItem, directoryItem<Kind>,
                                                            removeItem<Kind>, modeItem};

} // namespace

ItemEnd pictureFiles(Context& ctx) { return runSubMenu(ctx, PictureMenu, PictureItemHandlers); }

} // namespace miravelt
