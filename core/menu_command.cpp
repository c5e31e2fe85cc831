#include "core/menu_command.h"

#include "core/context.h"
#include "core/menu_strip.h"
#include "core/undo.h"

namespace miravelt {

namespace {

// Shows the menu and runs the chosen item until Esc (nothing) or an item that
// says where control goes; a command's point request may have hidden the
// strip, so it is shown again each time. Starts on CurrentItem; an item past
// the handlers counts as Esc.
template <typename RunItem>
ItemEnd menuLoop(Context& ctx, const MenuLine& menu, std::size_t itemCount, RunItem runItem) {
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, menu);
        if (item == 0 || item > itemCount) return std::nullopt;
        if (const ItemEnd end = runItem(item)) return end;
        ctx.menu.currentItem = item;
    }
}

// A null entry shows the menu again.
ItemEnd runTableItem(Context& ctx, std::span<const ItemHandler> items, uint16_t item) {
    const ItemHandler handler = items[item - 1];
    return handler ? handler(ctx) : std::nullopt;
}

} // namespace

Next runMenuCommand(Context& ctx, const MenuCommand& command) {
    if (command.snapshot == Snapshot::Take) takeUndoSnapshot(ctx);
    enterCommand(ctx, command.index, 1);
    const ItemEnd end = menuLoop(ctx, command.menu, command.items.size(),
                                 [&](uint16_t item) { return runTableItem(ctx, command.items, item); });
    return end ? *end : leaveCommand(ctx);
}

ItemEnd runSubMenu(Context& ctx, const MenuLine& menu, std::span<const ItemHandler> items) {
    ctx.menu.currentItem = 1;
    return menuLoop(ctx, menu, items.size(), [&](uint16_t item) { return runTableItem(ctx, items, item); });
}

ItemEnd runSubMenu(Context& ctx, const MenuLine& menu, NumberedItemHandler runItem) {
    ctx.menu.currentItem = 1;
    return menuLoop(ctx, menu, menu.itemTable.size(), [&](uint16_t item) { return runItem(ctx, item); });
}

} // namespace miravelt
