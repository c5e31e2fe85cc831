#pragma once

namespace miravelt {

struct Context;

// Shows the paint pattern in the paint box of the icon bar picture, framed
// below and to the right by a white line.
void drawPaintBox(Context& ctx);

} // namespace miravelt
