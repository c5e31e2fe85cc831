#include "settings/grid_snap.h"

#include "core/context.h"
#include "display/geometry.h"

#include <algorithm>

namespace miravelt {

namespace {

// Snaps the distance from the cursor to the anchor to whole spacings: what is
// left over slides the rectangle, and once the leftovers make a whole spacing
// the rectangle grows by one cell. Gives the new distance.
int snapDistance(int distance, int spacing, uint16_t& accumulator) {
    if (distance < spacing) distance = spacing;
    int cells = distance / spacing;
    const int sum = accumulator + distance % spacing;
    if (sum >= spacing) {
        accumulator = 0;
        ++cells;
    } else {
        accumulator = static_cast<uint16_t>(sum);
    }
    return cells * spacing;
}

} // namespace

void resetGridSnap(Context& ctx) { ctx.grid.snap = GridSnapState{}; }

void snapGridRectangle(Context& ctx) {
    GridSnapState& snap = ctx.grid.snap;
    snap.phase = !snap.phase;
    // The second call of a pass comes after the input: the remainders count once a pass.
    if (!snap.phase) return;
    InteractionState& in = ctx.input;
    const GridSettings& s = ctx.grid.settings;
    const int xs = std::max<int>(s.xSpacing, 1), ys = std::max<int>(s.ySpacing, 1);
    in.anchor.x = toCoordinate(in.cursor.x - snapDistance(in.cursor.x - in.anchor.x, xs, snap.xAccumulator));
    in.anchor.y = toCoordinate(in.cursor.y + snapDistance(in.anchor.y - in.cursor.y, ys, snap.yAccumulator));
}

} // namespace miravelt
