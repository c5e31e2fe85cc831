#include "draw/fill_area.h"

#include "core/context.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"
#include "draw/fill_cells.h"
#include "draw/fill_queue.h"

#include <algorithm>
#include <array>
#include <bit>

// Pixels are tested and painted sixteen at a time: a scan reads a word of
// cells once, finds how far the run reaches in it and writes it (and the
// plane words, where a pixel changed) once. That gives the same runs, lengths
// and changed flags as stepping pixel by pixel, since no scan tests a pixel it
// has already painted.

namespace miravelt {

namespace {

constexpr int CanvasWords = FillCanvasWords;

// Bit counts of a word without a branch for the empty word (the standard
// ones test for 0 first, a branch the walk mispredicts often): a bit set
// beyond the word stops the count at 16.
inline int leadingZeros(uint16_t w) { return __builtin_clz((static_cast<unsigned>(w) << 16) | 0x8000u); }
inline int trailingZeros(uint16_t w) { return __builtin_ctz(static_cast<unsigned>(w) | 0x10000u); }
inline int leadingOnes(uint16_t w) { return leadingZeros(static_cast<uint16_t>(~w)); }
inline int trailingOnes(uint16_t w) { return trailingZeros(static_cast<uint16_t>(~w)); }

// Pixels b to b + n - 1 of a word (bit 15 is pixel 0), for b + n <= 16.
constexpr uint16_t runMask(int b, int n) {
    return static_cast<uint16_t>((0xFFFFu >> b) & ~(0xFFFFu >> (b + n)));
}

// What a scan of one row works on. Scans take it by value, so that the
// compiler can keep it in registers across their stores.
struct RowAccess {
    FillCell* cells = nullptr;
    uint8_t* blue = nullptr; // the row in the blue plane; red and green a window apart
    const FillTileRow* tile = nullptr;

    FillCell load(int word) const { return cells[word]; }
    static uint16_t passable(FillCell c) { return c.pass; }
    // Paints the masked pixels, in the cells and in the planes; gives those
    // that changed. The plane words are written only when one did.
    uint16_t paint(int word, FillCell c, uint16_t mask) const {
        const auto at = static_cast<std::size_t>(word);
        cells[word] = {static_cast<uint16_t>((c.pass & ~mask) | (tile->pass[at] & mask)),
                       static_cast<uint16_t>(c.differs & ~mask)};
        const auto changed = static_cast<uint16_t>(c.differs & mask);
        if (changed == 0) return 0;
        uint8_t* const b = blue + 2 * word;
        uint8_t* const r = b + PlaneWindowBytes;
        uint8_t* const g = b + 2 * PlaneWindowBytes;
        const uint16_t vb = loadPlaneWord(b), vr = loadPlaneWord(r), vg = loadPlaneWord(g);
        storePlaneWord(b, static_cast<uint16_t>(vb ^ ((vb ^ tile->blue[at]) & changed)));
        storePlaneWord(r, static_cast<uint16_t>(vr ^ ((vr ^ tile->red[at]) & changed)));
        storePlaneWord(g, static_cast<uint16_t>(vg ^ ((vg ^ tile->green[at]) & changed)));
        return changed;
    }
    bool paintWhole(int first, int end) const;
};

// Paints words first to end - 1 whole; gives whether a pixel changed. Open
// areas take this, a loop of vector instructions kept out of the span walk.
MIRAVELT_FILL_BODY bool paintWholeWordsBody(FillCell* __restrict cells, uint8_t* blue,
                                            const FillTileRow* __restrict tile, int first, int end) {
    uint16_t changed = 0;
    uint8_t* const red = blue + PlaneWindowBytes;
    uint8_t* const green = blue + 2 * PlaneWindowBytes;
    for (int w = first; w < end; ++w) {
        const auto at = static_cast<std::size_t>(w);
        changed |= cells[w].differs;
        cells[w] = {tile->pass[at], 0};
        storePlaneWord(blue + 2 * w, tile->blue[at]);
        storePlaneWord(red + 2 * w, tile->red[at]);
        storePlaneWord(green + 2 * w, tile->green[at]);
    }
    return changed != 0;
}

[[gnu::noinline]] bool paintWholeWordsPortable(FillCell* cells, uint8_t* blue, const FillTileRow* tile,
                                               int first, int end) {
    return paintWholeWordsBody(cells, blue, tile, first, end);
}

#if MIRAVELT_FILL_V3
[[gnu::noinline]] MIRAVELT_FILL_V3_TARGET bool
paintWholeWordsV3(FillCell* cells, uint8_t* blue, const FillTileRow* tile, int first, int end) {
    return paintWholeWordsBody(cells, blue, tile, first, end);
}
#endif

bool paintWholeWords(FillCell* cells, uint8_t* blue, const FillTileRow* tile, int first, int end) {
#if MIRAVELT_FILL_V3
    if (fillTakesV3()) return paintWholeWordsV3(cells, blue, tile, first, end);
#endif
    return paintWholeWordsPortable(cells, blue, tile, first, end);
}

bool RowAccess::paintWhole(int first, int end) const {
    // A few words are painted here: the call would cost more.
    if (end - first >= 4) return paintWholeWords(cells, blue, tile, first, end);
    bool changed = false;
    for (int w = first; w < end; ++w) changed |= paint(w, load(w), 0xFFFF) != 0;
    return changed;
}

struct Scan {
    int end;     // right scan: the stop position; left scan: the leftmost pixel passed, or x
    int painted; // pixels passed
    bool changed;
};

// From the first pixel of a word to the right while passable and on the Canvas.
[[gnu::always_inline]] inline Scan scanRight(const RowAccess row, int word) {
    int painted = 0;
    bool changed = false;
    for (; word < CanvasWords; ++word) {
        const FillCell c = row.load(word);
        const uint16_t pass = row.passable(c);
        // Open areas: the words passable whole, painted at once.
        if (pass == 0xFFFF) {
            int end = word + 1;
            while (end < CanvasWords && row.cells[end].pass == 0xFFFF) ++end;
            changed |= row.paintWhole(word, end);
            painted += 16 * (end - word);
            word = end - 1;
            continue;
        }
        const int n = leadingOnes(pass);
        if (n > 0) {
            changed |= row.paint(word, c, runMask(0, n)) != 0;
            painted += n;
        }
        if (n < 16) return {16 * word + n, painted, changed};
    }
    return {CanvasWidth, painted, changed};
}

// From the last pixel of a word to the left while passable and on the Canvas.
[[gnu::always_inline]] inline Scan scanLeft(const RowAccess row, int word) {
    int painted = 0;
    bool changed = false;
    for (; word >= 0; --word) {
        const FillCell c = row.load(word);
        const uint16_t pass = row.passable(c);
        if (pass == 0xFFFF) {
            int first = word;
            while (first > 0 && row.cells[first - 1].pass == 0xFFFF) --first;
            changed |= row.paintWhole(first, word + 1);
            painted += 16 * (word + 1 - first);
            word = first;
            continue;
        }
        const int n = trailingOnes(pass);
        if (n > 0) {
            changed |= row.paint(word, c, runMask(16 - n, n)) != 0;
            painted += n;
        }
        if (n < 16) return {16 * word + 16 - n, painted, changed};
    }
    return {0, painted, changed};
}

// Where the walk starts and which rows it keeps to.
struct WalkBounds {
    Point seed;
    int firstRow; // the drawable rows
    int lastRow;
};

// Walks the seed's run, then one span from the queue at a time, until the
// queue is empty or a key is waiting between two spans.
MIRAVELT_FILL_BODY void walkSpansBody(Machine& machine, FillCells& cells, const WalkBounds bounds) {
    // The row being walked, the direction it was reached in, what is left of
    // the parent span and whether a pixel of it was skipped.
    RowAccess row;
    int rowY = 0;
    bool up = true;
    int remaining = 0;
    bool skipped = false;
    const FillRows rows = cells.rows();
    auto startRow = [&](int y) {
        rowY = y;
        if (!rows.ready[y]) [[unlikely]]
            cells.prepare(y);
        row = {rows.cells + FillRowWords * y, rows.blue + RowBytes * y, rows.tile[y]};
    };
    startRow(bounds.seed.y);

    FillQueue queue;
    auto entryOf = [&](int left, int length, bool upwards) {
        return FillEntry{static_cast<uint16_t>(rowY | (upwards ? FillDirectionUp : 0)),
                         static_cast<uint16_t>(left), static_cast<uint16_t>(length)};
    };
    auto queueRun = [&](int left, int length, bool upwards) { queue.put(entryOf(left, length, upwards)); };

    // The common case in narrow corridors: a parent span inside one word
    // whose passable pixels form one run that stays inside the word, settled
    // with one read and one write of its word. The run under the span
    // reaches on through passable pixels both ways: to the left only when it
    // starts at the span's first pixel (the left scan; after a skipped pixel
    // the pixel left of it is not passable), to the right past the span's end
    // (the right scan). Gives false, having changed nothing, for more runs
    // than one and for a run that goes on into the next word: those the walk
    // does.
    auto oneRunInWord = [&](int word, int bit, int length) __attribute__((always_inline)) {
        const FillCell c = row.load(word);
        const uint32_t pass = c.pass;
        const uint32_t span = runMask(bit, length);
        const uint32_t under = pass & span;
        if (under == 0) return true; // every pixel skipped
        const uint32_t low = under & (0u - under);
        const uint32_t pastFirst = under + low; // the bit left of the run's first pixel
        if (pastFirst & under) return false;    // more than one run
        // Leftwards a carry runs through the passable pixels; rightwards the
        // run ends left of the first pixel not passable.
        const uint32_t leftPart = ((pass + low) ^ pass) & pass;
        const uint32_t stops = ~pass & (low - 1);
        const uint32_t rightPart = (low - 1) & ~(0xFFFFu >> leadingZeros(static_cast<uint16_t>(stops)));
        const uint32_t run = leftPart | rightPart;
        // Word 45 and the word before word 0 are never passable.
        const uint32_t goesOn =
            ((run & 1) & (row.cells[word + 1].pass >> 15)) | ((run >> 15) & row.cells[word - 1].pass);
        if (goesOn & 1) return false;
        const uint32_t changed = row.paint(word, c, static_cast<uint16_t>(run));
        const bool leftChanged = (changed & (0u - pastFirst)) != 0;
        const bool rightChanged = (changed & (pastFirst - 1)) != 0;
        const bool beyondSpan = (run & ((span & (0u - span)) - 1)) != 0;
        const int runLeft = 16 * word + leadingZeros(static_cast<uint16_t>(run));
        const int runLength = std::popcount(run);
        queue.putIf(leftChanged | beyondSpan, entryOf(runLeft, runLength, !up));
        queue.putIf(leftChanged | rightChanged, entryOf(runLeft, runLength, up));
        return true;
    };

    // The seed's run comes first, with remaining 0 and the direction up, so
    // that it queues the row below first and the row above second. Each later
    // pass walks one span taken from the queue.
    int x = bounds.seed.x;
    for (;;) {
        do {
            const int word = x >> 4;
            const int bit = x & 15;
            const FillCell c = row.load(word);
            const uint16_t pass = row.passable(c);
            // The pixels before the next passable one are skipped, at most to
            // the end of the word or of the span.
            const int skip = leadingZeros(static_cast<uint16_t>(pass << bit));
            if (skip > 0) {
                const int limit = std::min(16 - bit, remaining);
                skipped = true;
                const int skipping = std::min(skip, limit);
                remaining -= skipping;
                x += skipping;
                if (skip >= limit) continue;
            }
            // A run at x. The right and the left scan share the word of x,
            // which is painted once for both. Only a run at the first pixel
            // under its parent span looks left: after a skipped pixel the run
            // starts at its own left end.
            const int at = x & 15;
            const int right = leadingOnes(static_cast<uint16_t>(pass << at));
            const int left = !skipped && at > 0 ? trailingOnes(static_cast<uint16_t>(pass >> (16 - at))) : 0;
            const uint16_t rightMask = runMask(at, right);
            const uint16_t leftMask = runMask(at - left, left);
            const uint16_t changed = row.paint(word, c, static_cast<uint16_t>(rightMask | leftMask));
            Scan rightScan{16 * word + at + right, right, (changed & rightMask) != 0};
            if (at + right == 16) {
                const Scan more = scanRight(row, word + 1);
                rightScan = {more.end, right + more.painted, rightScan.changed || more.changed};
            }
            Scan leftScan{x - left, left, (changed & leftMask) != 0};
            if (!skipped && left == at && word > 0) {
                const Scan more = scanLeft(row, word - 1);
                leftScan = {more.end, left + more.painted, leftScan.changed || more.changed};
            }
            remaining -= rightScan.painted;
            const int length = rightScan.painted + leftScan.painted;
            if (leftScan.changed || remaining < 0) queueRun(leftScan.end, length, !up);
            if (rightScan.changed || leftScan.changed) queueRun(leftScan.end, length, up);
            // If the span goes on beyond the run, the walk goes on from the stop position.
            x = rightScan.end;
            skipped = false;
        } while (remaining > 0 && x < CanvasWidth);

        // The next spans, until one needs the walk.
        for (;;) {
            if (machine.keyWaitingInTightLoop()) {
                machine.flushKeys();
                return;
            }
            int y = 0;
            FillEntry entry;
            do {
                if (queue.empty()) return;
                entry = queue.take();
                up = (entry.rowAndDirection & FillDirectionUp) != 0;
                y = (entry.rowAndDirection & ~FillDirectionUp) + (up ? -1 : 1);
            } while (y < bounds.firstRow || y > bounds.lastRow); // beyond the rows: dropped
            startRow(y);
            const int bit = entry.x & 15;
            if (bit + entry.length <= 16 && oneRunInWord(entry.x >> 4, bit, entry.length)) continue;
            remaining = entry.length;
            skipped = false;
            x = entry.x;
            break;
        }
    }
}

void walkSpansPortable(Machine& machine, FillCells& cells, const WalkBounds bounds) {
    walkSpansBody(machine, cells, bounds);
}

#if MIRAVELT_FILL_V3
MIRAVELT_FILL_V3_TARGET void walkSpansV3(Machine& machine, FillCells& cells, const WalkBounds bounds) {
    walkSpansBody(machine, cells, bounds);
}
#endif

void walkSpans(Machine& machine, FillCells& cells, const WalkBounds bounds) {
#if MIRAVELT_FILL_V3
    if (fillTakesV3()) return walkSpansV3(machine, cells, bounds);
#endif
    walkSpansPortable(machine, cells, bounds);
}

} // namespace

void fillArea(Context& ctx) {
    const Point seed = ctx.input.cursor;
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    if (seed.x < 0 || seed.x >= CanvasWidth || !rows.contains(seed.y)) return;
    uint8_t* const planes = ctx.display.planeBytes(Plane::Blue).data();
    const int seedColor = pixelColor(ctx.display, seed.x, seed.y);
    // Replacement paints the pixels of the seed's colour, Border all up to the border colour.
    const bool border = ctx.paint.fillMode == FillMode::Border;
    const int borderColor = ctx.paint.borderColor & 7;
    if (border && seedColor == borderColor) return;

    FillCells cells(planes, ctx.pattern.paintPattern, seed.x, seed.y, border ? borderColor : seedColor,
                    border);
    walkSpans(ctx.machine, cells, {seed, rows.first, rows.last});
}

} // namespace miravelt
