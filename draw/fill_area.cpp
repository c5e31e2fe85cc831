#include "draw/fill_area.h"

#include "core/context.h"
#include "display/strip_geometry.h"
#include "draw/fill_queue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

// Pixels are tested and painted sixteen at a time: a scan reads the three
// plane words once, finds how far the run reaches in them and writes them
// once. That gives the same runs, lengths and changed flags as stepping pixel
// by pixel, since no scan tests a pixel it has already painted.

namespace miravelt {

namespace {

// Words 0 to 44 of a row hold columns 0 to 719; word 45 is never shown.
constexpr int CanvasWords = CanvasWidth / 16;

struct PlaneWords {
    uint16_t blue = 0;
    uint16_t red = 0;
    uint16_t green = 0;
};

// The pattern laid along a whole row, in plane words, once for each pattern
// row, so that a scan paints a word with three masked exclusive-ors.
using TiledRow = std::array<PlaneWords, CanvasWords>;
using TiledPattern = std::array<TiledRow, PatternMaxHeight>;

// Pixels b to b + n - 1 of a word (bit 15 is pixel 0), for b + n <= 16.
constexpr uint16_t runMask(int b, int n) {
    return static_cast<uint16_t>((0xFFFFu >> b) & ~(0xFFFFu >> (b + n)));
}

// Lays each pattern row along the row, cell column 0 on the seed column.
void tilePattern(const PaintPatternTile& pattern, int width, int height, int seedX, TiledPattern& tiles) {
    const int phaseAtZero = ((-seedX) % width + width) % width;
    for (int r = 0; r < height; ++r) {
        // Each plane's row of cells, repeated MSB first through 64 bits, so
        // that any 16 pixels from a phase below 32 can be shifted out of it.
        std::array<uint64_t, 3> repeated{};
        for (int k = 0; k < width; ++k) {
            const uint8_t color = pattern.cells[static_cast<std::size_t>(r * width + k)];
            for (int p = 0; p < 3; ++p)
                if (color & (1 << p)) repeated[static_cast<std::size_t>(p)] |= uint64_t{1} << (63 - k);
        }
        for (uint64_t& bits : repeated)
            for (int filled = width; filled < 64; filled *= 2) bits |= bits >> filled;
        int phase = phaseAtZero;
        for (int w = 0; w < CanvasWords; ++w) {
            tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(w)] = {
                static_cast<uint16_t>((repeated[0] << phase) >> 48),
                static_cast<uint16_t>((repeated[1] << phase) >> 48),
                static_cast<uint16_t>((repeated[2] << phase) >> 48)};
            phase = (phase + 16) % width;
        }
    }
}

// What a scan of one row works on: the row in the three planes, the pattern
// laid along it and the passable test. Scans take it by value, so that the
// compiler can keep it in registers across their stores into the planes.
struct RowAccess {
    uint8_t* blue = nullptr; // the row's first byte in each plane
    uint8_t* red = nullptr;
    uint8_t* green = nullptr;
    const PlaneWords* tile = nullptr;
    // A pixel is passable when it has the target colour (Replacement, invert
    // FFFFh) or differs from the border colour (Border, invert 0).
    PlaneWords compare;
    uint16_t invert = 0;

    PlaneWords load(int word) const {
        const int at = 2 * word;
        return {loadPlaneWord(blue + at), loadPlaneWord(red + at), loadPlaneWord(green + at)};
    }
    uint16_t passable(const PlaneWords& w) const {
        return static_cast<uint16_t>(
            invert ^ ((w.blue ^ compare.blue) | (w.red ^ compare.red) | (w.green ^ compare.green)));
    }
    // Gives each masked pixel of the word its cell colour; gives the pixels
    // that changed. The word is written only when one did, once.
    uint16_t paint(int word, const PlaneWords& w, uint16_t mask) const {
        const PlaneWords& t = tile[word];
        const auto db = static_cast<uint16_t>((w.blue ^ t.blue) & mask);
        const auto dr = static_cast<uint16_t>((w.red ^ t.red) & mask);
        const auto dg = static_cast<uint16_t>((w.green ^ t.green) & mask);
        const auto changed = static_cast<uint16_t>(db | dr | dg);
        if (changed == 0) return 0;
        const int at = 2 * word;
        storePlaneWord(blue + at, static_cast<uint16_t>(w.blue ^ db));
        storePlaneWord(red + at, static_cast<uint16_t>(w.red ^ dr));
        storePlaneWord(green + at, static_cast<uint16_t>(w.green ^ dg));
        return changed;
    }
};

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
        const PlaneWords w = row.load(word);
        const int n = std::countl_one(row.passable(w));
        if (n > 0) {
            changed |= row.paint(word, w, runMask(0, n)) != 0;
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
        const PlaneWords w = row.load(word);
        const int n = std::countr_one(row.passable(w));
        if (n > 0) {
            changed |= row.paint(word, w, runMask(16 - n, n)) != 0;
            painted += n;
        }
        if (n < 16) return {16 * word + 16 - n, painted, changed};
    }
    return {0, painted, changed};
}

// Everything the span walk needs, worked out once before it starts.
struct FillSetup {
    uint8_t* blue;
    uint8_t* red;
    uint8_t* green;
    int firstOffset; // of the first drawable row
    int endOffset;   // past the last drawable row
    Point seed;
    PlaneWords compare;
    uint16_t invert;
    std::array<const PlaneWords*, CanvasHeight> rowTiles; // the tiled pattern row of each row
};

// Checks the seed and prepares the planes, the colour to compare with and the
// tiled pattern; false when there is nothing to paint.
bool setUpFill(Context& ctx, TiledPattern& tiles, FillSetup& f) {
    const Point seed = ctx.input.cursor;
    const RowRange rows = drawableRows(ctx.strip.StripPosition);
    if (seed.x < 0 || seed.x >= CanvasWidth || !rows.contains(seed.y)) return false;
    f.seed = seed;
    f.firstOffset = RowBytes * rows.first;
    f.endOffset = RowBytes * (rows.last + 1);
    f.blue = ctx.display.planeBytes(Plane::Blue).data();
    f.red = ctx.display.planeBytes(Plane::Red).data();
    f.green = ctx.display.planeBytes(Plane::Green).data();

    const PaintPatternTile& paintPattern = ctx.pattern.PaintPattern;
    const int width = std::clamp<int>(paintPattern.width, 1, PatternMaxWidth);
    const int height = std::clamp<int>(paintPattern.height, 1, PatternMaxHeight);
    tilePattern(paintPattern, width, height, seed.x, tiles);
    for (int y = 0, r = ((-seed.y) % height + height) % height; y < CanvasHeight;
         ++y, r = r + 1 == height ? 0 : r + 1)
        f.rowTiles[static_cast<std::size_t>(y)] = tiles[static_cast<std::size_t>(r)].data();

    const int at = RowBytes * seed.y + 2 * (seed.x >> 4);
    const int seedShift = 15 - (seed.x & 15);
    const int seedColor = ((loadPlaneWord(f.blue + at) >> seedShift) & 1) |
                          (((loadPlaneWord(f.red + at) >> seedShift) & 1) << 1) |
                          (((loadPlaneWord(f.green + at) >> seedShift) & 1) << 2);
    int compareColor = seedColor;
    f.invert = 0xFFFF;
    if (ctx.paint.fillMode == FillMode::Border) {
        if (seedColor == (ctx.paint.BorderColor & 7)) return false;
        compareColor = ctx.paint.BorderColor & 7;
        f.invert = 0;
    }
    f.compare = {static_cast<uint16_t>(compareColor & 1 ? 0xFFFF : 0),
                 static_cast<uint16_t>(compareColor & 2 ? 0xFFFF : 0),
                 static_cast<uint16_t>(compareColor & 4 ? 0xFFFF : 0)};
    return true;
}

// The span walk does little but count bits and shift masks: on x86 it is
// compiled a second time for processors with LZCNT, TZCNT and BMI2 (x86-64-v3),
// the one to run chosen when the program starts.
#if defined(__x86_64__) && defined(__ELF__)
#define MIRAVELT_BIT_COUNTING_CLONES __attribute__((target_clones("default", "arch=x86-64-v3")))
#else
#define MIRAVELT_BIT_COUNTING_CLONES
#endif

// Walks the seed's run, then one span from the queue at a time, until the
// queue is empty or a key is waiting between two spans.
MIRAVELT_BIT_COUNTING_CLONES void walkSpans(Machine& machine, const FillSetup& f, uint8_t* __restrict blue,
                                            uint8_t* __restrict red, uint8_t* __restrict green) {
    // The row being walked, the direction it was reached in, what is left of
    // the parent span and whether a pixel of it was skipped.
    RowAccess row;
    row.compare = f.compare;
    row.invert = f.invert;
    int rowOffset = 0;
    bool up = true;
    int remaining = 0;
    bool skipped = false;
    auto startRow = [&](int y) {
        rowOffset = RowBytes * y;
        row.blue = blue + rowOffset;
        row.red = red + rowOffset;
        row.green = green + rowOffset;
        row.tile = f.rowTiles[static_cast<std::size_t>(y)];
    };
    startRow(f.seed.y);

    FillQueue queue;
    auto queueRun = [&](int left, int length, bool upwards) {
        const int offset = rowOffset + 2 * (left >> 4);
        queue.put({static_cast<uint16_t>(offset | (upwards ? FillDirectionUp : 0)),
                   static_cast<uint16_t>(0x8000u >> (left & 15)), static_cast<uint16_t>(length)});
    };

    // The common case in narrow corridors: a parent span inside one word
    // whose passable pixels form one run that ends inside the word (or at the
    // Canvas edge), settled with one read and one write of the word. The run
    // reaches left only when it starts at the span's first pixel (the left
    // scan), and right past the span's end (the right scan). Gives false,
    // having changed nothing, for anything else: that the walk does.
    auto oneRunInWord = [&](int word, int bit, int length) __attribute__((always_inline)) {
        const PlaneWords w = row.load(word);
        const uint16_t pass = row.passable(w);
        const int spanEnd = bit + length;
        const auto under = static_cast<uint16_t>(pass & runMask(bit, length));
        if (under == 0) return true; // every pixel skipped
        const int first = std::countl_zero(under);
        const int last = 16 - std::countr_zero(under);           // past the last passable pixel
        if (under != runMask(first, last - first)) return false; // more than one run
        // (Shifted by 16, a word is 0: no pixel beyond the word.)
        const int left =
            first == bit ? bit - std::countr_one(static_cast<uint16_t>(pass >> (16 - bit))) : first;
        const int right = last + std::countl_one(static_cast<uint16_t>(pass << last));
        // A run at the word's edge may go on in the next word.
        if (left == 0 && first == bit && word > 0 && (row.passable(row.load(word - 1)) & 1)) return false;
        // Looked at without a branch, as corridors often end at the word's
        // edge (word 45 is still in the row, and never counts).
        const bool nextPassable = row.passable(row.load(word + 1)) & 0x8000;
        if ((right == 16) & (word < CanvasWords - 1) & nextPassable) return false;
        const uint16_t changed = row.paint(word, w, runMask(left, right - left));
        const bool leftChanged = changed & runMask(left, first - left);
        const bool rightChanged = changed & runMask(first, right - first);
        const int runLeft = 16 * word + left;
        if (leftChanged || right > spanEnd) queueRun(runLeft, right - left, !up);
        if (leftChanged || rightChanged) queueRun(runLeft, right - left, up);
        return true;
    };

    // The seed's run comes first, with remaining 0 and the direction up, so
    // that it queues the row below first and the row above second. Each later
    // pass walks one span taken from the queue.
    int x = f.seed.x;
    for (;;) {
        do {
            const int word = x >> 4;
            const int bit = x & 15;
            const PlaneWords w = row.load(word);
            const uint16_t pass = row.passable(w);
            // The pixels before the next passable one are skipped, at most to
            // the end of the word or of the span.
            const int skip = std::countl_zero(static_cast<uint16_t>(pass << bit));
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
            const int right = std::countl_one(static_cast<uint16_t>(pass << at));
            const int left =
                !skipped && at > 0 ? std::countr_one(static_cast<uint16_t>(pass >> (16 - at))) : 0;
            const uint16_t rightMask = runMask(at, right);
            const uint16_t leftMask = runMask(at - left, left);
            const uint16_t changed = row.paint(word, w, static_cast<uint16_t>(rightMask | leftMask));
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
            if (machine.keyWaiting()) {
                machine.flushKeys();
                return;
            }
            int offset = 0;
            FillEntry entry;
            do {
                if (queue.empty()) return;
                entry = queue.take();
                up = (entry.offsetAndDirection & FillDirectionUp) != 0;
                offset = (entry.offsetAndDirection & ~FillDirectionUp) + (up ? -RowBytes : RowBytes);
            } while (offset < f.firstOffset || offset >= f.endOffset); // beyond the rows: dropped
            const int y = static_cast<int>(static_cast<unsigned>(offset) / RowBytes);
            const int inRow = offset - RowBytes * y;
            startRow(y);
            const int bit = std::countl_zero(entry.mask);
            if (bit + entry.length <= 16 && oneRunInWord(inRow >> 1, bit, entry.length)) continue;
            remaining = entry.length;
            skipped = false;
            x = 8 * inRow + bit;
            break;
        }
    }
}

} // namespace

void fillArea(Context& ctx) {
    TiledPattern tiles;
    FillSetup setup;
    if (setUpFill(ctx, tiles, setup)) walkSpans(ctx.machine, setup, setup.blue, setup.red, setup.green);
}

} // namespace miravelt
