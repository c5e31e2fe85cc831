#include "files/picture_files.h"

#include "core/context.h"
#include "core/file_picker.h"
#include "core/menu_line.h"
#include "core/temporary_grid.h"
#include "files/directory_page.h"
#include "files/file_dialogs.h"
#include "files/file_menus.h"
#include "files/file_submenu.h"
#include "files/picture_file.h"

#include <array>

namespace miravelt {

using namespace file_menus;

namespace {

constexpr FileKind Kind = FileKind::Picture;

FileList listOfPictures(Context& ctx) { return buildFileList(ctx.machine.files, textOf(Kind).searchPattern); }

ItemEnd loadItem(Context& ctx) {
    const FileList list = listOfPictures(ctx);
    const auto slot = pickFile(ctx, list);
    if (!slot) return std::nullopt;
    const std::string name = fileNameOf(list, *slot, Kind);
    ctx.files.lastName(Kind) = name;
    // The temporary grid stays over the loaded picture and out of the planes' words.
    toggleGrid(ctx);
    const FileRead read = loadPicture(ctx, name, ctx.files.loadMode);
    toggleGrid(ctx);
    if (read == FileRead::Refused) showFileError(ctx);
    return std::nullopt;
}

ItemEnd saveItem(Context& ctx) {
    const auto name = enterFileName(ctx, Kind);
    if (!name || (fileExists(ctx, *name) && !confirmOverwrite(ctx))) return std::nullopt;
    toggleGrid(ctx);
    savePicture(ctx, *name);
    toggleGrid(ctx);
    if (ctx.files.CriticalErrorFlag) showFileError(ctx);
    return std::nullopt;
}

ItemEnd directoryItem(Context& ctx) {
    showDirectory(ctx, Kind, listOfPictures(ctx));
    return std::nullopt;
}

ItemEnd removeItem(Context& ctx) {
    const FileList list = listOfPictures(ctx);
    if (const auto slot = pickFile(ctx, list)) deleteFile(ctx, Kind, list, *slot);
    return std::nullopt;
}

ItemEnd modeItem(Context& ctx) {
    ctx.menu.CurrentItem = static_cast<uint16_t>(static_cast<int>(ctx.files.loadMode) + 1);
    if (const uint16_t mode = showAndChoose(ctx, LoadModeMenu); mode != 0)
        ctx.files.loadMode = static_cast<LoadMode>(mode - 1);
    return std::nullopt;
}

// Picture menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 5> PictureItemHandlers = {loadItem, saveItem, directoryItem, removeItem,
                                                            modeItem};

} // namespace

ItemEnd pictureFiles(Context& ctx) { return runFileSubmenu(ctx, PictureMenu, PictureItemHandlers); }

} // namespace miravelt
