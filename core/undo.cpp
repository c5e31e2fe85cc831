#include "core/undo.h"

#include "core/context.h"
#include "core/mark_ledger.h"
#include "core/menu_strip.h"
#include "core/temporary_grid.h"

#include <cstring>

namespace miravelt {

namespace {
bool undoReady(const Context& ctx) {
    if (ctx.undo.state != UndoStateKind::On) return false;
    for (const auto& block : ctx.undo.buffer)
        if (block.size() < static_cast<std::size_t>(RowBytes + CanvasBytes)) return false;
    return true;
}
} // namespace

void takeUndoSnapshot(Context& ctx) {
    if (!undoReady(ctx)) return;
    StripAside strip(ctx);
    GridAside grid(ctx);
    for (int p = 0; p < 3; ++p)
        std::memcpy(ctx.undo.buffer[p].data() + RowBytes,
                    ctx.display.planeBytes(static_cast<Plane>(p)).data(), CanvasBytes);
}

void swapUndo(Context& ctx) {
    if (!undoReady(ctx) || ctx.zoom.active) return;
    StripAside strip(ctx);
    GridAside grid(ctx);
    // Cut short, the exchange is undone at the next start: the picture before it is kept.
    HeldMark exchange(ctx, MarkKind::UndoExchange);
    for (int p = 0; p < 3; ++p) {
        uint8_t* plane = ctx.display.planeBytes(static_cast<Plane>(p)).data();
        uint8_t* block = ctx.undo.buffer[p].data();
        // Row by row through the one spare row: no second buffer is needed.
        for (int r = 0; r < CanvasHeight; ++r) {
            std::memcpy(block + RowBytes * r, plane + RowBytes * r, RowBytes);
            std::memcpy(plane + RowBytes * r, block + RowBytes * (r + 1), RowBytes);
        }
        std::memmove(block + RowBytes, block, CanvasBytes);
    }
}

} // namespace miravelt
