/*
 * Loads and saves blocks for the Block file submenu. A load fills the BlockBuffer from the file
 * before the user places the block and it is pasted; a save asks for the name first, then lets the
 * user choose the block, captures it and writes it. Both prepare ctx.input for takeFittingBlock
 * and call endBlockPlacement on Esc and after a point, while a command leaves through handOver
 * instead.
 */
#include "files/block_files.h"

#include "core/block_anchor.h"
#include "core/block_buffer.h"
#include "core/context.h"
#include "core/menu_command.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"
#include "display/geometry.h"
#include "files/block_file.h"
#include "files/file_dialogs.h"
#include "files/file_menus.h"
#include "files/kind_items.h"

#include <array>

namespace miravelt {

using namespace file_menus;

namespace {

constexpr FileKind Kind = FileKind::Block;

ItemEnd loadItem(Context& ctx) {
    const auto name = chooseFileToLoad(ctx, Kind);
    if (!name) return std::nullopt;
    const BlockFileLoaded loaded = readBlockFile(ctx, *name);
    if (loaded.result == FileRead::Refused) showFileError(ctx);
    if (loaded.result != FileRead::Done) return std::nullopt;

    // The block moves with the cursor at its saved size, the anchor on the side it was saved on.
    InteractionState& in = ctx.input;
    // dx was saved as cursor minus anchor and dy as anchor minus cursor, hence the opposite signs.
    // With the cursor at (200, 100), dx 30 and dy -20 the anchor becomes (170, 80).
    in.anchor = {toCoordinate(in.cursor.x - loaded.dx), toCoordinate(in.cursor.y + loaded.dy)};
    in.anchorMode = AnchorModeKind::AnchorNone;
    in.blockOutlineMode = true;
    in.pointCallback = nullptr;
    in.pointPrompt = PlaceBlockPrompt;
    switch (takeFittingBlock(ctx)) {
    case PointTaken::Esc:
        endBlockPlacement(ctx);
        return std::nullopt;
    case PointTaken::Command:
        return handOver(ctx);
    case PointTaken::Point:
        break;
    }
    {
        GridAside grid(ctx);
        pasteBlock(ctx);
    }
    endBlockPlacement(ctx);
    return std::nullopt;
}

ItemEnd saveItem(Context& ctx) {
    const auto name = chooseNameToSave(ctx, Kind);
    if (!name) return std::nullopt;
    InteractionState& in = ctx.input;
    placeBlockFirstAnchor(ctx);
    in.pointCallback = keepSourceSize;
    in.pointPrompt = ChooseBlockPrompt;
    in.anchorMode = AnchorModeKind::AnchorFollows;
    switch (takeFittingBlock(ctx)) {
    case PointTaken::Esc:
        endBlockPlacement(ctx);
        return std::nullopt;
    case PointTaken::Command:
        return handOver(ctx);
    case PointTaken::Point:
        break;
    }
    bool captured = false;
    {
        // The inner braces end the GridAside before endBlockPlacement runs, so captured has to be
        // declared outside them.
        GridAside grid(ctx);
        captured = captureBlock(ctx);
    }
    endBlockPlacement(ctx);
    // A failed capture skips the write, so no file is touched. The corners are read after
    // endBlockPlacement, so this relies on that call leaving cursor and anchor in place.
    if (!captured || !writeBlockFile(ctx, *name, in.cursor.x - in.anchor.x, in.anchor.y - in.cursor.y))
        showFileError(ctx);
    return std::nullopt;
}

// Block file menu item i is handled by entry i - 1.
constexpr std::array<ItemHandler, 4> BlockItemHandlers = {loadItem, saveItem, directoryItem<Kind>,
                                                          removeItem<Kind>};

} // namespace

ItemEnd blockFiles(Context& ctx) { return runSubMenu(ctx, BlockMenu, BlockItemHandlers); }

} // namespace miravelt
