#pragma once
// Text in a stroke font, stretched to its box and turned by the text angle.
//
// The box: the cursor is its lower-left corner (the start of the baseline),
// the anchor its upper-right corner. The box first placed, 16 n wide and 11
// high for n characters, draws the glyphs at one pixel a unit.

#include "core/state/line_state.h"
#include "core/tilt_terms.h"
#include "display/geometry.h"

namespace miravelt {

struct Context;

// A point of the box turned about the cursor by the text angle; the pixel's
// 9 : 5 shape is taken into account, and each term is truncated on its own.
Point turnedAboutCursor(Point p, Point cursor, const TiltTerms& angle);

// Draws TextString in the loaded font into the text box with drawLine:
// Preview as an XOR image that a second call takes away, Final for good.
void drawText(Context& ctx, LineMode mode);

// The point callback while the box is placed: drags the anchor so that it
// stays at or right of the cursor and at or above it, then draws the baseline
// and the left edge of the box as rubber bands.
void drawTextBox(Context& ctx);

} // namespace miravelt
