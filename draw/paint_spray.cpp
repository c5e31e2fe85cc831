#include "draw/paint_spray.h"

#include "core/context.h"

#include <algorithm>

namespace miravelt {

void sprayBlock(Context& ctx) {
    const BlockRect& rect = ctx.blockRect.rect;
    const uint8_t color = ctx.input.currentColor;
    // A block of at most 32 columns touches at most three words a row.
    const int words = std::min<int>(rect.widthWords, 3);
    const int rows = std::min<int>(rect.heightRows, static_cast<int>(SprayMask.size()));
    const int shift = std::countl_zero(rect.leftBitAlone);
    for (int i = 0; i < rows; ++i) {
        const auto& maskRow = SprayMask[static_cast<std::size_t>(i)];
        // The 32-pixel row moved right by the left column's bit, over three words.
        const uint64_t run = ((uint64_t{maskRow[0]} << 32 | uint64_t{maskRow[1]} << 16) >> shift);
        const int rowOffset = rect.topLeftOffset + RowBytes * i;
        for (int w = 0; w < words; ++w) {
            auto bits = static_cast<uint16_t>(run >> (32 - 16 * w));
            if (w == 0) bits &= rect.leftMask;
            if (w == words - 1) bits &= rect.rightMask;
            if (bits == 0) continue;
            for (int p = 0; p < 3; ++p)
                if (color & (1 << p)) ctx.display.xorWord(static_cast<Plane>(p), rowOffset + 2 * w, bits);
        }
    }
}

} // namespace miravelt
