#include "core/block_buffer.h"

#include "core/context.h"
#include "display/strip_geometry.h"

#include <algorithm>
#include <bit>

namespace miravelt {

namespace {

// The rectangle's rows and words as they lie in the planes.
struct Span {
    int firstRow;
    int rows;
    int firstByte; // of the first word within its row
    int words;
};

Span spanOf(const BlockRect& r) {
    return {r.topLeftOffset / RowBytes, r.heightRows, r.topLeftOffset % RowBytes, r.widthWords};
}

constexpr int CanvasRowBytes = CanvasWidth / 8; // 90: the last two bytes of a row are never shown

// Words start on even bytes and the last must end by byte 90, which keeps writes out of the hidden
// bytes at the row's end.
bool columnsFit(const Span& s) {
    return s.words >= 1 && s.firstByte % 2 == 0 && s.firstByte + 2 * s.words <= CanvasRowBytes;
}

bool liesInDrawableArea(const Context& ctx, const Span& s) {
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    return columnsFit(s) && s.rows >= 1 && s.firstRow >= rows.first && s.firstRow + s.rows - 1 <= rows.last;
}

bool bufferAllocated(const Context& ctx) { return ctx.blockBuffer.bytes.size() >= 3 * BlockPlaneImageBytes; }

// A block starting on a word boundary has shift 0, and its partner shift of 16 must yield 0, so
// nothing leaks in from the neighbouring word.
uint16_t shiftedLeft(uint16_t v, int by) { return static_cast<uint16_t>(by >= 16 ? 0 : v << by); }
uint16_t shiftedRight(uint16_t v, int by) { return static_cast<uint16_t>(by >= 16 ? 0 : v >> by); }

} // namespace

bool captureBlock(Context& ctx) {
    const BlockRect& r = ctx.blockRect.rect;
    const Span s = spanOf(r);
    if (!bufferAllocated(ctx) || r.leftMask == 0 || !liesInDrawableArea(ctx, s) ||
        s.words > BlockImageMaxWords || s.rows > BlockImageMaxRows)
        return false;
    // Bits left of the block's first column are shifted out of the first word.
    const int shift = std::countl_zero(r.leftMask);
    const int w = s.words;
    for (Plane p : AllPlanes) {
        const uint8_t* plane = ctx.display.planeBytes(p).data();
        uint8_t* out = ctx.blockBuffer.bytes.data() + BlockPlaneImageOffset[static_cast<int>(p)];
        for (int row = 0; row < s.rows; ++row) {
            const uint8_t* in = plane + (s.firstRow + row) * RowBytes + s.firstByte;
            // The row's words, the last one cut at the block's right edge and 0 after it.
            auto word = [&](int i) -> uint16_t {
                if (i >= w) return 0;
                const uint16_t v = loadPlaneWord(in + 2 * i);
                return i == w - 1 ? static_cast<uint16_t>(v & r.rightMask) : v;
            };
            for (int i = 0; i < w; ++i, out += 2)
                storePlaneWord(out, static_cast<uint16_t>(shiftedLeft(word(i), shift) |
                                                          shiftedRight(word(i + 1), 16 - shift)));
        }
    }
    ctx.blockBuffer.rowWords = static_cast<uint16_t>(w);
    return true;
}

bool pasteBlock(Context& ctx) {
    const BlockRect& r = ctx.blockRect.rect;
    const Span s = spanOf(r);
    const int bufferWords = ctx.blockBuffer.rowWords;
    // The destination may touch one word more than the image (its left edge
    // further right in its word), never more; the image rows stay within a plane image.
    if (!bufferAllocated(ctx) || r.leftMask == 0 || !liesInDrawableArea(ctx, s) || bufferWords < 1 ||
        bufferWords > BlockImageMaxWords || s.rows > BlockImageMaxRows || s.words > bufferWords + 1)
        return false;
    const int shift = std::countl_zero(r.leftMask);
    const int back = 16 - shift;
    const int w = s.words;
    const uint16_t left = r.leftMask, right = r.rightMask;
    for (Plane p : AllPlanes) {
        uint8_t* plane = ctx.display.planeBytes(p).data();
        const uint8_t* image = ctx.blockBuffer.bytes.data() + BlockPlaneImageOffset[static_cast<int>(p)];
        for (int row = 0; row < s.rows; ++row) {
            const uint8_t* b = image + 2 * bufferWords * row;
            uint8_t* d = plane + (s.firstRow + row) * RowBytes + s.firstByte;
            const uint16_t first = static_cast<uint16_t>(shiftedRight(loadPlaneWord(b), shift) & left);
            storePlaneWord(d, static_cast<uint16_t>((loadPlaneWord(d) & ~left) | first));
            if (w == 1) continue;
            for (int j = 1; j < w - 1; ++j)
                storePlaneWord(d + 2 * j,
                               static_cast<uint16_t>(shiftedLeft(loadPlaneWord(b + 2 * (j - 1)), back) |
                                                     shiftedRight(loadPlaneWord(b + 2 * j), shift)));
            uint16_t last = shiftedLeft(loadPlaneWord(b + 2 * (w - 2)), back);
            // A buffer row one word shorter than the span leaves only the spill of its last word.
            if (bufferWords >= w)
                last = static_cast<uint16_t>(last | shiftedRight(loadPlaneWord(b + 2 * (w - 1)), shift));
            uint8_t* dl = d + 2 * (w - 1);
            storePlaneWord(dl, static_cast<uint16_t>((loadPlaneWord(dl) & ~right) | (last & right)));
        }
    }
    return true;
}

void fillBlock(Context& ctx, uint8_t color) {
    const BlockRect& r = ctx.blockRect.rect;
    const Span s = spanOf(r);
    if (!columnsFit(s)) return;
    const RowRange drawable = drawableRows(ctx.strip.stripPosition);
    const int top = std::max(s.firstRow, drawable.first);
    const int bottom = std::min(s.firstRow + s.rows - 1, drawable.last);
    for (Plane p : AllPlanes) {
        const bool set = color & (1 << static_cast<int>(p));
        uint8_t* plane = ctx.display.planeBytes(p).data();
        auto apply = [set](uint8_t* word, uint16_t mask) {
            storePlaneWord(word, set ? static_cast<uint16_t>(loadPlaneWord(word) | mask)
                                     : static_cast<uint16_t>(loadPlaneWord(word) & ~mask));
        };
        for (int row = top; row <= bottom; ++row) {
            uint8_t* d = plane + row * RowBytes + s.firstByte;
            apply(d, r.leftMask);
            if (s.words == 1) continue;
            for (int j = 1; j < s.words - 1; ++j) apply(d + 2 * j, 0xFFFF);
            apply(d + 2 * (s.words - 1), r.rightMask);
        }
    }
}

} // namespace miravelt
