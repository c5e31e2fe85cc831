#include "settings/undo_switch.h"

#include "core/context.h"
#include "core/undo.h"

namespace miravelt {

bool activateUndo(Context& ctx) {
    UndoAvailability& state = ctx.undo.UndoState;
    if (state == UndoAvailability::Unavailable) return false;
    if (state == UndoAvailability::Off) {
        state = UndoAvailability::On;
        takeUndoSnapshot(ctx);
    }
    return true;
}

void deactivateUndo(Context& ctx) {
    if (ctx.undo.UndoState == UndoAvailability::On) ctx.undo.UndoState = UndoAvailability::Off;
}

} // namespace miravelt
