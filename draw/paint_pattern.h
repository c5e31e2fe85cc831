#pragma once
// Making the paint pattern: the two-colour mix, the captured pattern and the
// block that captures it.

#include <cstdint>

namespace miravelt {

struct Context;

// The point callback of Spray and Pattern: keeps the block between the anchor
// (lower left) and the cursor (upper right) at most 32 x 20 pixels by dragging
// the anchor along. Draws nothing.
void limitPaintBlock(Context& ctx);

// Makes the checkerboard of the two colours the paint pattern; a captured
// pattern is put aside first, to come back with restorePatternBackup.
void completeMix(Context& ctx, uint8_t mix1, uint8_t mix2);

// Brings back the pattern a mix put aside, if there is one.
void restorePatternBackup(Context& ctx);

// Makes the block between the anchor and the cursor the paint pattern, its
// pixels read row by row from the top-left one. The block must lie in the
// drawable area; normaliseBlock has made its BlockRect.
void capturePattern(Context& ctx);

} // namespace miravelt
