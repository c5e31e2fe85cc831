/*
 * Sets, limits and clears the block placing state in ctx.input; the cursor is only read, so the
 * anchor alone gives way.
 */
#include "core/block_anchor.h"

#include "core/context.h"
#include "display/geometry.h"

namespace miravelt {

namespace {
constexpr int FirstAnchorLeft = 17;
constexpr int FirstAnchorDown = 9;
// Distances between corner pixels, so 272 apart covers 273 columns.
constexpr int MaxSourceColumnsApart = 272;
constexpr int MaxSourceRowsApart = 149;
} // namespace

void placeBlockFirstAnchor(Context& ctx) {
    InteractionState& in = ctx.input;
    in.anchor = {toCoordinate(in.cursor.x - FirstAnchorLeft), toCoordinate(in.cursor.y + FirstAnchorDown)};
    in.blockOutlineMode = true;
}

void keepSourceSize(Context& ctx) {
    InteractionState& in = ctx.input;
    // Signed, as the anchor may lie on either side: cursor 400 and anchor 100 give 300, so the
    // anchor moves to 128.
    const int dx = in.cursor.x - in.anchor.x;
    if (dx > MaxSourceColumnsApart) in.anchor.x = toCoordinate(in.cursor.x - MaxSourceColumnsApart);
    if (dx < -MaxSourceColumnsApart) in.anchor.x = toCoordinate(in.cursor.x + MaxSourceColumnsApart);
    // Taken the other way round from dx: positive with the anchor below the cursor.
    const int dy = in.anchor.y - in.cursor.y;
    if (dy > MaxSourceRowsApart) in.anchor.y = toCoordinate(in.cursor.y + MaxSourceRowsApart);
    if (dy < -MaxSourceRowsApart) in.anchor.y = toCoordinate(in.cursor.y - MaxSourceRowsApart);
}

void endBlockPlacement(Context& ctx) {
    InteractionState& in = ctx.input;
    in.anchorMode = AnchorModeKind::AnchorNone;
    in.blockOutlineMode = false;
    in.pointCallback = nullptr;
}

} // namespace miravelt
