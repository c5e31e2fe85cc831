#pragma once
// The area fill behind the Paint command's Replacement and Border items.

namespace miravelt {

struct Context;

// Paints the 4-connected region around the cursor pixel with the paint
// pattern, one horizontal span at a time, its cell (0, 0) on the cursor pixel.
// Replacement (ctx.paint.fillMode) paints the pixels of the cursor pixel's
// colour, Border every pixel up to the pixels of ctx.paint.borderColor. Keeps
// to columns 0 to 719 and the drawable rows, and stops between two spans when
// a key is waiting, flushing the keyboard. A cursor outside the drawable rows
// paints nothing.
void fillArea(Context& ctx);

} // namespace miravelt
