/*
 * Redraws the pattern swatch in the icon bar: it blanks the area, copies one pattern tile, adds a
 * frame and refreshes the bar.
 */
#include "core/paint_box.h"

#include "core/context.h"
#include "core/menu_strip.h"

#include <algorithm>

namespace miravelt {

void drawPaintBox(Context& ctx) {
    const PaintPatternTile& pattern = ctx.pattern.paintPattern;
    // The clamps keep r * width + k below 640, the size of cells, whatever size the tile claims.
    const int width = std::clamp<int>(pattern.width, 1, PatternMaxWidth);
    const int height = std::clamp<int>(pattern.height, 1, PatternMaxHeight);
    for (int row = 1; row <= 20; ++row)
        for (int x = 41; x <= 72; ++x) setIconBarPixel(ctx, x, row, 0);
    for (int r = 0; r < height; ++r) {
        for (int k = 0; k < width; ++k)
            setIconBarPixel(ctx, 41 + k, 1 + r, pattern.cells[static_cast<std::size_t>(r * width + k)] & 7);
        setIconBarPixel(ctx, 41 + width, 1 + r, 7);
    }
    for (int k = 0; k <= width; ++k) setIconBarPixel(ctx, 41 + k, 1 + height, 7);
    refreshIconBar(ctx);
}

} // namespace miravelt
