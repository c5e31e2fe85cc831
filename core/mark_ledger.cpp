/*
 * Keeps one bit for each kind of mark in the context and passes every change on to the marks
 * record. The first bit set takes the checkpoint and the last one cleared releases it, so marks of
 * different kinds may overlap in any order.
 */
#include "core/mark_ledger.h"

#include "core/context.h"
#include "display/pixel.h"

namespace miravelt {

namespace {
uint16_t bitOf(MarkKind kind) { return static_cast<uint16_t>(kind); }
} // namespace

void markOn(Context& ctx, MarkKind kind) {
    uint16_t& kinds = ctx.marks.kinds;
    MarksRecord& record = ctx.machine.marks;
    // Read before the bit is added: a second kind must not take a new checkpoint, which would then
    // contain the first kind's mark.
    const bool first = kinds == 0;
    kinds = static_cast<uint16_t>(kinds | bitOf(kind));
    record.recordKinds(kinds);
    if (first) record.takeCheckpoint(ctx.display);
}

void markOff(Context& ctx, MarkKind kind) {
    uint16_t& kinds = ctx.marks.kinds;
    // Taking off a kind that is not there changes nothing, so an unmatched call cannot release the
    // checkpoint.
    if (!(kinds & bitOf(kind))) return;
    kinds = static_cast<uint16_t>(kinds & ~bitOf(kind));
    if (kinds == 0) ctx.machine.marks.clearMarked();
    ctx.machine.marks.recordKinds(kinds);
}

bool markShown(const Context& ctx, MarkKind kind) { return (ctx.marks.kinds & bitOf(kind)) != 0; }

bool pictureMarked(const Context& ctx) { return ctx.marks.kinds != 0; }

void mirrorPixel(Context& ctx, int x, int y, uint8_t color) {
    if (!pictureMarked(ctx) || x < 0 || x >= CanvasWidth || y < 0 || y >= CanvasHeight) return;
    const PixelAddress a = pixelAddress(x, y);
    for (Plane p : AllPlanes) {
        uint8_t* word = ctx.machine.marks.checkpointPlane(p) + a.offset;
        const uint16_t value = loadPlaneWord(word);
        // Each plane's bit is set or cleared, so the old colour is replaced: colour 5 sets planes
        // 0 and 2 and clears plane 1.
        storePlaneWord(word, (color & (1 << static_cast<int>(p))) ? static_cast<uint16_t>(value | a.mask())
                                                                  : static_cast<uint16_t>(value & ~a.mask()));
    }
}

} // namespace miravelt
