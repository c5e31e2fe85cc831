#pragma once
// The Directory and Remove items of the picture, block and pattern submenus:
// one routine each over the kind of file.

#include "core/file_list.h"
#include "core/menu_command.h"
#include "core/state/files_state.h"
#include "files/directory_page.h"
#include "files/file_dialogs.h"

#include <optional>

namespace miravelt {

// The page of the kind's files, then back to the submenu.
template <FileKind Kind> ItemEnd directoryItem(Context& ctx) {
    showDirectory(ctx, Kind, filesOfKind(ctx, Kind));
    return std::nullopt;
}

// One of the kind's files chosen and removed, then back to the submenu.
template <FileKind Kind> ItemEnd removeItem(Context& ctx) {
    removeChosenFile(ctx, Kind);
    return std::nullopt;
}

} // namespace miravelt
