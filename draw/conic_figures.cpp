#include "draw/conic_figures.h"

#include "core/context.h"
#include "core/draw_line.h"
#include "core/trig_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace miravelt {

namespace {

// Segments per quadrant of a circle, by the size class rx + ry.
struct CircleClass {
    int sizeBelow;
    int segments;
};
constexpr std::array<CircleClass, 5> CircleSegmentCounts = {{
    {10, 2},
    {20, 5},
    {50, 10},
    {100, 15},
    {std::numeric_limits<int>::max(), 30},
}};

// Segments around an ellipse for the size class floor((2 ry + rx) / 50) = 0 to 6;
// every count divides 120, so each step is a whole number of table entries.
constexpr std::array<int, 7> EllipseSegmentCounts = {15, 20, 24, 30, 40, 60, 120};
constexpr int EllipseClassDivisor = 50;
constexpr int TableSteps = 120; // 360 degrees

// The steepest arc drawn: |rx / ry| at most this.
constexpr int64_t ArcRatioLimit = 175;

int16_t saturate16(int64_t v) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Figure points are worked out exactly and only then made 16-bit; a point far
// off the Canvas is held at the edge of the range instead of wrapping round.
Point pointAt(int64_t x, int64_t y) { return {saturate16(x), saturate16(y)}; }

int64_t sine(int i) { return SineTable[static_cast<std::size_t>(i)]; }
int64_t cosine(int i) { return CosineTable[static_cast<std::size_t>(i)]; }

// Keeps the cursor at or right of the anchor's column and at or above its row,
// and on the Canvas.
void keepCursor(Context& ctx) {
    Point& c = ctx.input.cursor;
    const Point a = ctx.input.anchor;
    if (a.x > c.x) c.x = std::min(a.x, static_cast<int16_t>(CanvasWidth - 1));
    if (a.y < c.y) c.y = std::max(a.y, static_cast<int16_t>(0));
}

// The tilt rotation about the centre, corrected for the pixel's 5 : 9 aspect;
// each term is truncated toward zero on its own.
struct Rotation {
    int64_t cx;
    int64_t cy;
    int64_t c;  // 1000 cos
    int64_t s9; // 9000 sin
    int64_t s5; // 5000 sin

    Point operator()(int64_t x, int64_t y) const {
        const int64_t u = x - cx;
        const int64_t v = y - cy;
        return pointAt(cx + u * c / 1000 + v * s9 / 5000, cy - u * s5 / 9000 + v * c / 1000);
    }
};

Rotation tiltRotation(const Context& ctx, int64_t cosineTerm) {
    const TiltTerms& t = ctx.conics.tiltAngle;
    return {ctx.input.cursor.x, ctx.input.cursor.y, cosineTerm, t.sine9, t.sine5};
}

class LineSink final : public SegmentSink {
  public:
    LineSink(Context& ctx, LineMode mode) : ctx_(ctx), mode_(mode) {}
    void segment(Point from, Point to) override { drawLine(ctx_, from, to, mode_); }

  private:
    Context& ctx_;
    LineMode mode_;
};

template <void (*Figure)(Context&, SegmentSink&)> void drawWithLines(Context& ctx) {
    LineSink sink(ctx, ctx.conics.figureMode);
    Figure(ctx, sink);
}

} // namespace

void circleFigure(Context& ctx, SegmentSink& sink) {
    keepCursor(ctx);
    const int64_t cx = ctx.input.cursor.x;
    const int64_t cy = ctx.input.cursor.y;
    const int64_t rx = cx - ctx.input.anchor.x;
    const int64_t ry = rx * 5 / 9;
    const auto cls = std::find_if(CircleSegmentCounts.begin(), CircleSegmentCounts.end(),
                                  [&](const CircleClass& k) { return rx + ry < k.sizeBelow; });
    const int n = cls->segments;

    auto mirrorX = [&](Point p) { return pointAt(2 * cx - p.x, p.y); };
    auto mirrorY = [&](Point p) { return pointAt(p.x, 2 * cy - p.y); };
    Point prev = pointAt(cx + rx, cy);
    for (int k = 1; k <= n; ++k) {
        const int i = k * 30 / n;
        const Point next = pointAt(cx + rx * cosine(i) / 1000, cy + ry * sine(i) / 1000);
        if (next == prev) continue;
        sink.segment(prev, next);
        sink.segment(mirrorX(prev), mirrorX(next));
        sink.segment(mirrorY(mirrorX(prev)), mirrorY(mirrorX(next)));
        sink.segment(mirrorY(prev), mirrorY(next));
        prev = next;
    }
}

void ellipseFigure(Context& ctx, SegmentSink& sink) {
    keepCursor(ctx);
    const ConicState& conic = ctx.conics;
    const TiltTerms& t = conic.tiltAngle;
    const int64_t cx = ctx.input.cursor.x;
    const int64_t cy = ctx.input.cursor.y;
    const int64_t rx = cx - ctx.input.anchor.x;
    const int64_t ry = conic.aspect ? rx * 5 / 9 : ctx.input.anchor.y - cy;

    int n = std::clamp<int>(conic.polygonSides, 1, TableSteps);
    if (n == TableSteps) {
        // Only a box turned inside out gives a negative class; it counts as the smallest.
        const int64_t s = std::max<int64_t>((2 * ry + rx) / EllipseClassDivisor, 0);
        if (s < std::ssize(EllipseSegmentCounts)) n = EllipseSegmentCounts[static_cast<std::size_t>(s)];
    }
    const int step = TableSteps / n;

    // The vertices go counter-clockwise from angle 0; w counts upwards.
    Point start = pointAt(cx + rx * t.cosine / 1000, cy - rx * t.sine5 / 9000);
    for (int k = 1; k <= n; ++k) {
        const int i = k * step;
        const int64_t u = rx * cosine(i) / 1000;
        const int64_t w = ry * sine(i) / 1000;
        const Point end = pointAt(cx + u * t.cosine / 1000 - w * t.sine9 / 5000,
                                  cy - u * t.sine5 / 9000 - w * t.cosine / 1000);
        sink.segment(start, end);
        start = end;
    }
}

void arcFigure(Context& ctx, SegmentSink& sink) {
    const int64_t cx = ctx.input.cursor.x;
    const int64_t cy = ctx.input.cursor.y;
    const int64_t ax = ctx.input.anchor.x;
    const int64_t rx = cx - ax;
    const int64_t ry = ctx.input.anchor.y - cy;
    if (rx == 0 || ry == 0) return;
    const int64_t ratio = rx / ry;
    if (ratio > ArcRatioLimit || ratio < -ArcRatioLimit) return;

    // With the anchor to the right the curve is turned by a half turn, so that
    // it passes through the anchor.
    const int64_t count = rx > 0 ? rx : -rx;
    const int64_t dx = rx > 0 ? 2 : -2;
    const Rotation turn =
        tiltRotation(ctx, rx > 0 ? ctx.conics.tiltAngle.cosine : -ctx.conics.tiltAngle.cosine);

    // The quotient is taken in 64 bits: flat wide arcs (rx 400, ry 3) give one
    // beyond 16 bits and are drawn like any other.
    int64_t a = (rx * rx / ry) >> 1; // floor of half
    if (a == 0) a = 1;
    auto curve = [&](int64_t x) { return cy + ry - (x - cx) * (x - cx) / a; };

    int64_t x = ax;
    Point start = turn(x, curve(x));
    for (int64_t k = 0; k < count; ++k) {
        x += dx;
        const Point end = turn(x, curve(x));
        if (end == start) continue;
        sink.segment(start, end);
        start = end;
    }
}

void rectangleFigure(Context& ctx, SegmentSink& sink) {
    keepCursor(ctx);
    const int64_t cx = ctx.input.cursor.x;
    const int64_t cy = ctx.input.cursor.y;
    const int64_t rx = cx - ctx.input.anchor.x;
    const int64_t ry = ctx.input.anchor.y - cy;
    const Rotation turn = tiltRotation(ctx, ctx.conics.tiltAngle.cosine);

    const std::array<std::array<int64_t, 2>, 4> corners = {{
        {cx + rx, cy - ry},
        {cx - rx, cy - ry},
        {cx - rx, cy + ry},
        {cx + rx, cy + ry},
    }};
    Point start = turn(cx + rx, cy + ry);
    for (const auto& corner : corners) {
        const Point end = turn(corner[0], corner[1]);
        sink.segment(start, end);
        start = end;
    }
}

void drawCircle(Context& ctx) { drawWithLines<circleFigure>(ctx); }
void drawEllipse(Context& ctx) { drawWithLines<ellipseFigure>(ctx); }
void drawArc(Context& ctx) { drawWithLines<arcFigure>(ctx); }
void drawRectangle(Context& ctx) { drawWithLines<rectangleFigure>(ctx); }

} // namespace miravelt
