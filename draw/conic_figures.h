#pragma once
// The figures of the Conics command, each a chain of straight segments. A
// figure routine reads the cursor (the centre), the anchor (the lower-left
// corner of the figure's box), the tilt and the polygon settings, and hands
// its segments in drawing order to a sink. Circle, Ellipse and Rectangle first
// keep the cursor at or right of the anchor's column and at or above its row.

#include "display/geometry.h"

namespace miravelt {

struct Context;

class SegmentSink {
  public:
    virtual void segment(Point from, Point to) = 0;

  protected:
    ~SegmentSink() = default;
};

// Ignores the tilt; the vertical radius is 5/9 of the horizontal one.
void circleFigure(Context& ctx, SegmentSink& sink);
// Ellipses and the regular polygons (PolygonSides, the aspect flag), tilted.
void ellipseFigure(Context& ctx, SegmentSink& sink);
// A parabola in the anchor's box, tilted; nothing when degenerate or too flat.
void arcFigure(Context& ctx, SegmentSink& sink);
void rectangleFigure(Context& ctx, SegmentSink& sink);

// The point callbacks: each draws its figure with drawLine in ctx.conics.figureMode.
void drawCircle(Context& ctx);
void drawEllipse(Context& ctx);
void drawArc(Context& ctx);
void drawRectangle(Context& ctx);

} // namespace miravelt
