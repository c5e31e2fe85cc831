#include "files/pattern_files.h"

#include "core/context.h"
#include "core/file_picker.h"
#include "core/menu_line.h"
#include "files/directory_page.h"
#include "files/file_dialogs.h"
#include "files/file_menus.h"
#include "files/file_submenu.h"
#include "files/pattern_file.h"

#include <array>

namespace miravelt {

using namespace file_menus;

namespace {

constexpr FileKind Kind = FileKind::Pattern;

FileList listOfPatterns(Context& ctx) { return buildFileList(ctx.machine.files, textOf(Kind).searchPattern); }

ItemEnd loadItem(Context& ctx) {
    const FileList list = listOfPatterns(ctx);
    const auto slot = pickFile(ctx, list);
    if (!slot) return std::nullopt;
    const std::string name = fileNameOf(list, *slot, Kind);
    ctx.files.lastName(Kind) = name;
    if (readPatternFile(ctx, name) == FileRead::Refused) showFileError(ctx);
    return std::nullopt;
}

ItemEnd saveItem(Context& ctx) {
    // A mix is made again in two keys; only a captured or loaded pattern is saved.
    if (!ctx.pattern.PatternCaptured) {
        showMessage(ctx, MixNotSavedMessage);
        return std::nullopt;
    }
    const auto name = enterFileName(ctx, Kind);
    if (!name || (fileExists(ctx, *name) && !confirmOverwrite(ctx))) return std::nullopt;
    if (!writePatternFile(ctx, *name)) showFileError(ctx);
    return std::nullopt;
}

ItemEnd directoryItem(Context& ctx) {
    showDirectory(ctx, Kind, listOfPatterns(ctx));
    return std::nullopt;
}

ItemEnd removeItem(Context& ctx) {
    const FileList list = listOfPatterns(ctx);
    if (const auto slot = pickFile(ctx, list)) deleteFile(ctx, Kind, list, *slot);
    return std::nullopt;
}

// Fill-pattern menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 4> PatternItemHandlers = {loadItem, saveItem, directoryItem, removeItem};

} // namespace

ItemEnd patternFiles(Context& ctx) { return runFileSubmenu(ctx, PatternMenu, PatternItemHandlers); }

} // namespace miravelt
