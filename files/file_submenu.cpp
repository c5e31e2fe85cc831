/*
 * Runs a submenu in a loop, passing the chosen item to its handler, until the user leaves or a
 * handler ends it.
 */
#include "files/file_submenu.h"

#include "core/context.h"
#include "core/menu_strip.h"

namespace miravelt {

ItemEnd runFileSubmenu(Context& ctx, const MenuLine& menu, std::span<const ItemHandler> items) {
    ctx.menu.CurrentItem = 1;
    for (;;) {
        // Placing a block may have hidden the strip.
        showStripIfHidden(ctx);
        const uint16_t item = showAndChoose(ctx, menu);
        if (item == 0 || item > items.size()) return std::nullopt;
        if (ItemEnd end = items[item - 1](ctx)) return end;
        // Set again because a handler's own questions may have changed it.
        ctx.menu.CurrentItem = item;
    }
}

} // namespace miravelt
