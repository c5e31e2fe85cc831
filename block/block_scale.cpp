/*
 * Checks the block once, then hands the same span to the chosen kernel for each plane in turn.
 */
#include "block/block_scale.h"

#include "display/block_span.h"

namespace miravelt {

bool enlargeBlockWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    // Leaving before the first plane is written keeps the three planes in step.
    if (!span) return false;
    for (Plane p : AllPlanes) enlargePlane(display.planeBytes(p).data(), *span, kernel);
    return true;
}

bool shrinkBlockWith(DisplayMemory& display, const BlockRect& rect, WordKernel kernel) {
    const std::optional<BlockSpan> span = spanOnCanvas(rect);
    if (!span) return false;
    // Planes are worked separately, each ORing its own bits, so colours 1 and 4 in a group give 5.
    for (Plane p : AllPlanes) shrinkPlane(display.planeBytes(p).data(), *span, kernel);
    return true;
}

} // namespace miravelt
