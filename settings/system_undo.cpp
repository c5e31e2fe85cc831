/*
 * Offers undo as a one-line menu. The current state picks the item it opens on, and the choice
 * goes to deactivateUndo or activateUndo; leaving without one changes nothing.
 */
#include "core/context.h"
#include "core/menu_line.h"
#include "settings/system_items.h"
#include "settings/undo_switch.h"

namespace miravelt {

namespace {

// "Undo:" and two blanks put Deactivate at column 7; its ten letters and two more put Activate at
// 19.
constexpr MenuItem UndoItems[] = {{7, 'D'}, {19, 'A'}};
constexpr MenuLine UndoMenu{"Undo:", "  Deactivate  Activate", UndoItems};
static_assert(menuLineIsConsistent(UndoMenu));

constexpr uint16_t DeactivateItem = 1;
constexpr uint16_t ActivateItem = 2;

} // namespace

ItemEnd undoItem(Context& ctx) {
    // Unavailable opens on Deactivate too.
    ctx.menu.currentItem = ctx.undo.state == UndoStateKind::On ? ActivateItem : DeactivateItem;
    switch (showAndChoose(ctx, UndoMenu)) {
    case DeactivateItem:
        deactivateUndo(ctx);
        break;
    case ActivateItem:
        if (!activateUndo(ctx)) showMessage(ctx, "Not enough memory.  Press any key...");
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace miravelt
