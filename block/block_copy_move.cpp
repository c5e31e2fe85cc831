/*
 * Captures a source block and pastes it at a destination, Copy and Move sharing one pair of nested
 * loops steered by a Transfer record. The outer loop takes a source, the inner one destinations.
 * Esc at a destination goes back to asking for a source, and Esc at a source leaves for the menu.
 * A command at either prompt ends both loops.
 */
#include "block/block_copy_move.h"

#include "core/block_bounds.h"
#include "core/block_buffer.h"
#include "core/context.h"
#include "core/cursor.h"
#include "core/take_point.h"
#include "core/temporary_grid.h"

#include <string_view>

namespace miravelt {

namespace {

struct Transfer {
    std::string_view sourcePrompt;
    std::string_view destinationPrompt;
    bool clearsSource;
};

constexpr Transfer CopyTransfer{"Copy: source block", "Copy: destination block", false};
constexpr Transfer MoveTransfer{"Move: source block", "Move: destination block", true};

void recordSource(Context& ctx) {
    const BlockRect& r = ctx.blockRect.rect;
    // Kept apart from blockRect, which describes the destination by the time the source is
    // cleared.
    ctx.blockCommand.moveSource = {r.topLeftOffset, r.heightRows, r.widthWords, r.leftMask, r.rightMask};
}

void clearRecordedSource(Context& ctx) {
    const MoveSourceRecord& s = ctx.blockCommand.moveSource;
    BlockRect& r = ctx.blockRect.rect;
    r = BlockRect{};
    r.topLeftOffset = s.topLeftOffset;
    r.heightRows = s.heightRows;
    r.widthWords = s.widthWords;
    r.leftMask = s.leftMask;
    r.rightMask = s.rightMask;
    fillBlock(ctx, 0);
}

ItemEnd transfer(Context& ctx, const Transfer& t) {
    InteractionState& in = ctx.input;
    placeBlockFirstAnchor(ctx);
    for (;;) {
        // Set afresh every round, because the destination step below changes the prompt, the
        // callback and the anchor mode.
        in.pointPrompt = t.sourcePrompt;
        in.pointCallback = keepSourceSize;
        in.blockOutlineMode = true;
        in.anchorMode = AnchorModeKind::AnchorFollows;
        switch (takeFittingBlock(ctx)) {
        case PointTaken::Esc:
            return backToMenu(ctx);
        case PointTaken::Command:
            return handOver(ctx);
        case PointTaken::Point:
            break;
        }
        bool captured = false;
        {
            GridAside grid(ctx);
            captured = captureBlock(ctx);
        }
        // Without a capture there is nothing to paste, so the source is asked for again.
        if (!captured) continue;
        if (t.clearsSource) recordSource(ctx);

        // The outline starts on the source and keeps its size.
        in.pointPrompt = t.destinationPrompt;
        in.pointCallback = nullptr;
        in.anchorMode = AnchorModeKind::AnchorNone;
        for (;;) {
            const PointTaken got = takeFittingBlock(ctx);
            if (got == PointTaken::Esc) break;
            if (got == PointTaken::Command) return handOver(ctx);
            {
                GridAside grid(ctx);
                // The source was captured before anything is written, so an
                // overlapping destination still gets the pixels as they were.
                if (t.clearsSource) clearRecordedSource(ctx);
                // For Move, blockRect.rect still holds the source just cleared, so the destination
                // must be worked out again before pasting.
                normaliseBlock(ctx);
                pasteBlock(ctx);
            }
            // Move pastes once for each capture, while Copy stays here to stamp the same one
            // again.
            if (t.clearsSource) break;
        }
    }
}

} // namespace

ItemEnd blockCopy(Context& ctx) { return transfer(ctx, CopyTransfer); }
ItemEnd blockMove(Context& ctx) { return transfer(ctx, MoveTransfer); }

} // namespace miravelt
