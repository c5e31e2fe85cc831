/*
 * Keeps one current tile, either a two-colour mix or a block read off the display planes, with
 * patternCaptured telling which. Making a mix moves a captured tile into the backup and restoring
 * moves it back. Capture needs the BlockRect to have been made from the same anchor and cursor.
 */
#include "draw/paint_pattern.h"

#include "core/context.h"
#include "core/paint_box.h"

#include <algorithm>

namespace miravelt {

void limitPaintBlock(Context& ctx) {
    const Point cursor = ctx.input.cursor;
    Point& anchor = ctx.input.anchor;
    if (cursor.x < anchor.x) anchor.x = cursor.x;
    if (cursor.y > anchor.y) anchor.y = cursor.y;
    // Both ends count, so a difference of 31 is 32 pixels: with the anchor at 10 and the cursor at
    // 50, the anchor moves to 19.
    if (cursor.x - anchor.x > PatternMaxWidth - 1)
        anchor.x = static_cast<int16_t>(cursor.x - (PatternMaxWidth - 1));
    if (anchor.y - cursor.y > PatternMaxHeight - 1)
        anchor.y = static_cast<int16_t>(cursor.y + (PatternMaxHeight - 1));
}

void completeMix(Context& ctx, uint8_t mix1, uint8_t mix2) {
    PaintPatternState& pattern = ctx.pattern;
    pattern.paintMix = {mix1, mix2};
    // Must come before the tile is overwritten. A second mix in a row finds patternCaptured false
    // and leaves the earlier backup alone.
    if (pattern.patternCaptured) pattern.backup = {pattern.paintPattern, true};
    pattern.paintPattern = mixPattern(mix1, mix2);
    pattern.patternCaptured = false;
    drawPaintBox(ctx);
}

void restorePatternBackup(Context& ctx) {
    PaintPatternState& pattern = ctx.pattern;
    if (!pattern.backup.exists) return;
    pattern.paintPattern = pattern.backup.pattern;
    pattern.backup.exists = false;
    pattern.patternCaptured = true;
    drawPaintBox(ctx);
}

void capturePattern(Context& ctx) {
    PaintPatternTile& pattern = ctx.pattern.paintPattern;
    const Point cursor = ctx.input.cursor;
    const Point anchor = ctx.input.anchor;
    // Cells past width x height stay 0, with no remains of a larger tile.
    pattern.cells.fill(0);
    ctx.pattern.patternCaptured = true;
    // limitPaintBlock keeps the block within the pattern's 32 x 20 cells.
    const int width = std::clamp(cursor.x - anchor.x + 1, 1, PatternMaxWidth);
    const int height = std::clamp(anchor.y - cursor.y + 1, 1, PatternMaxHeight);
    pattern.width = static_cast<uint16_t>(width);
    pattern.height = static_cast<uint16_t>(height);
    const BlockRect& rect = ctx.blockRect.rect;
    std::size_t cell = 0;
    for (int r = 0; r < height; ++r) {
        int offset = rect.topLeftOffset + RowBytes * r;
        uint16_t mask = rect.leftBitAlone;
        for (int k = 0; k < width; ++k) {
            uint8_t color = 0;
            // Plane p supplies bit p, so a pixel set in planes 0 and 2 gives colour 5.
            for (int p = 0; p < 3; ++p)
                if (ctx.display.readWord(static_cast<Plane>(p), offset) & mask)
                    color |= static_cast<uint8_t>(1 << p);
            // Rows are packed at the captured width: in a tile 5 wide, row 1 starts at cell 5.
            pattern.cells[cell++] = color;
            mask = static_cast<uint16_t>(mask >> 1);
            // Past bit 0 the next pixel is bit 15 of the following word, two bytes on.
            if (mask == 0) {
                mask = 0x8000;
                offset += 2;
            }
        }
    }
}

} // namespace miravelt
