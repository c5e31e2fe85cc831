#include "core/menu_command.h"

#include "core/context.h"
#include "core/menu_strip.h"
#include "core/undo.h"

namespace miravelt {

Next runMenuCommand(Context& ctx, const MenuCommand& command) {
    if (command.snapshot == Snapshot::Take) takeUndoSnapshot(ctx);
    enterCommand(ctx, command.index, 1);
    for (;;) {
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, command.menu);
        if (item == 0 || item > command.items.size()) return leaveCommand(ctx);
        const ItemHandler handler = command.items[item - 1];
        if (!handler) continue;
        if (const ItemEnd end = handler(ctx)) return *end;
        ctx.menu.CurrentItem = item;
    }
}

} // namespace miravelt
