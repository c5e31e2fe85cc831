#include "files/pattern_files.h"

#include "core/context.h"
#include "core/menu_command.h"
#include "core/menu_line.h"
#include "files/file_dialogs.h"
#include "files/file_menus.h"
#include "files/kind_items.h"
#include "files/pattern_file.h"

#include <array>

namespace miravelt {

using namespace file_menus;

namespace {

constexpr FileKind Kind = FileKind::Pattern;

ItemEnd loadItem(Context& ctx) {
    const auto name = chooseFileToLoad(ctx, Kind);
    if (!name) return std::nullopt;
    if (readPatternFile(ctx, *name) == FileRead::Refused) showFileError(ctx);
    return std::nullopt;
}

ItemEnd saveItem(Context& ctx) {
    // A mix is made again in two keys; only a captured or loaded pattern is saved.
    if (!ctx.pattern.patternCaptured) {
        showMessage(ctx, MixNotSavedMessage);
        return std::nullopt;
    }
    const auto name = chooseNameToSave(ctx, Kind);
    if (!name) return std::nullopt;
    if (!writePatternFile(ctx, *name)) showFileError(ctx);
    return std::nullopt;
}

// Fill-pattern menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 4> PatternItemHandlers = {loadItem, saveItem, directoryItem<Kind>,
                                                            removeItem<Kind>};

} // namespace

ItemEnd patternFiles(Context& ctx) { return runSubMenu(ctx, PatternMenu, PatternItemHandlers); }

} // namespace miravelt
