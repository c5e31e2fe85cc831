/*
 * Switches undo between Off and On; neither function leaves Unavailable.
 */
#include "settings/undo_switch.h"

#include "core/context.h"
#include "core/undo.h"

namespace miravelt {

bool activateUndo(Context& ctx) {
    UndoStateKind& state = ctx.undo.state;
    if (state == UndoStateKind::Unavailable) return false;
    if (state == UndoStateKind::Off) {
        state = UndoStateKind::On;
        // Taken only on the way from Off: activating twice keeps the first snapshot.
        takeUndoSnapshot(ctx);
    }
    return true;
}

void deactivateUndo(Context& ctx) {
    if (ctx.undo.state == UndoStateKind::On) ctx.undo.state = UndoStateKind::Off;
}

} // namespace miravelt
