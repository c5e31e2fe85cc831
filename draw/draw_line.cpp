#include "draw/draw_line.h"

namespace miravelt {

// Not built yet.
void drawLine(Context&, Point, Point, LineMode) {}

} // namespace miravelt
