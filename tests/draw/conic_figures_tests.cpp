/*
 * Checks the conic figures at two levels. The figure routines send their line segments to a
 * SegmentSink, and Recorder keeps these so that the geometry can be compared point by point,
 * before any drawing. The draw routines put the same figures on a display, where the tests look at
 * pixels, clipping and the cancelling of previews. In both cases the input is the cursor as
 * centre, the anchor as the corner that sets the size, and the tilt, sides and aspect in the
 * conics state.
 */
#include "draw/conic_figures.h"

#include "core/state/conic_state.h"
#include "support/canvas_model.h"
#include "support/test_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace miravelt {
namespace {

using test::Rig;

struct Segment {
    Point from, to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Stores the segments in the order they arrive, with coordinates off the Canvas kept as they are.
class Recorder final : public SegmentSink {
  public:
    void segment(Point from, Point to) override { segments.push_back({from, to}); }
    std::vector<Segment> segments;

    // The end points in order, when every segment starts where the last one ended.
    std::vector<Point> chain() const {
        // Gives one point more than there are segments, or none for an empty recording. A break is
        // reported and the walk goes on, so the list then lacks the start of the stray segment.
        std::vector<Point> points;
        for (const Segment& s : segments) {
            if (points.empty()) points.push_back(s.from);
            EXPECT_EQ(s.from, points.back()) << "the chain is broken";
            points.push_back(s.to);
        }
        return points;
    }
};

struct Placed {
    Rig rig;
    Recorder recorder;
    Placed(Point centre, Point anchor, uint16_t tilt = 0) {
        // The distance from cursor to anchor gives the radii: centre (100, 100) with anchor (83,
        // 109) makes 17 across and 9 down.
        rig.ctx.input.cursor = centre;
        rig.ctx.input.anchor = anchor;
        rig.ctx.conics.tiltAngle = tiltTermsOf(tilt);
    }
    Context& ctx() { return rig.ctx; }
};

TEST(CircleFigure, PointsFromTheRightmostToTheLowestAndTheirMirrors) {
    Placed p({100, 100}, {83, 109});
    circleFigure(p.ctx(), p.recorder);
    const auto& s = p.recorder.segments;
    ASSERT_EQ(s.size(), 40u); // 10 segments per quadrant
    const std::vector<Point> quadrant = {{117, 100}, {116, 101}, {116, 102}, {115, 104},
                                         {113, 105}, {112, 106}, {109, 107}, {107, 108},
                                         {105, 108}, {102, 108}, {100, 109}};
    for (std::size_t k = 0; k < 10; ++k) {
        const Point a = quadrant[k];
        const Point b = quadrant[k + 1];
        // The centre is (100, 100), so a coordinate q is mirrored to 200 - q: 117 becomes 83. Each
        // step of the quadrant arrives as four segments in a fixed order: lower right, lower left,
        // upper left, upper right.
        auto mx = [](Point q) { return Point{static_cast<int16_t>(200 - q.x), q.y}; };
        auto my = [](Point q) { return Point{q.x, static_cast<int16_t>(200 - q.y)}; };
        EXPECT_EQ(s[4 * k], (Segment{a, b})) << k;
        EXPECT_EQ(s[4 * k + 1], (Segment{mx(a), mx(b)})) << k;
        EXPECT_EQ(s[4 * k + 2], (Segment{my(mx(a)), my(mx(b))})) << k;
        EXPECT_EQ(s[4 * k + 3], (Segment{my(a), my(b)})) << k;
    }
}

TEST(CircleFigure, SegmentsPerQuadrantGrowWithTheSizeClass) {
    struct Case {
        int rx;
        std::size_t segmentsAtMost; // repeated points are skipped
    };
    // rx + ry: 8, 15, 43, 91 and 155 give 2, 5, 10, 15 and 30 per quadrant.
    const Case cases[] = {{6, 8}, {10, 20}, {28, 40}, {59, 60}, {100, 120}};
    for (const Case& c : cases) {
        // The anchor is 10 rows down in each case, yet the height checked below is rx * 5 / 9: the
        // circle takes its size from the horizontal distance alone. For rx 59 that is 32, and 59 +
        // 32 = 91 selects 15 segments per quadrant, 60 in all.
        Placed p({300, 150}, {static_cast<int16_t>(300 - c.rx), 160});
        circleFigure(p.ctx(), p.recorder);
        EXPECT_LE(p.recorder.segments.size(), c.segmentsAtMost) << c.rx;
        EXPECT_GT(p.recorder.segments.size(), c.segmentsAtMost / 2) << c.rx;
        // The last segment recorded belongs to the upper right quadrant, so it ends at the topmost
        // point, (300, 118) for rx 59.
        EXPECT_EQ(p.recorder.segments.back().to, (Point{300, static_cast<int16_t>(150 - c.rx * 5 / 9)}))
            << c.rx;
    }
}

TEST(CircleFigure, ZeroRadiusDrawsNothing) {
    Placed p({100, 100}, {100, 100});
    circleFigure(p.ctx(), p.recorder);
    EXPECT_TRUE(p.recorder.segments.empty());
}

TEST(EllipseFigure, ClassZeroEllipseVertices) {
    Placed p({100, 100}, {83, 109});
    p.ctx().conics.aspect = false;
    // With 120 sides the figure counts as an ellipse and its size picks the number of segments;
    // smaller values, as in the polygon tests below, are used as they are.
    p.ctx().conics.polygonSides = 120;
    ellipseFigure(p.ctx(), p.recorder);
    // Radii 17 and 9 give 15 segments of 24 degrees, starting at the right and going up. Offsets
    // are cut toward zero: 17 * cos 24 = 15.5 and 9 * sin 24 = 3.7 give (115, 97).
    const std::vector<Point> expected = {{117, 100}, {115, 97},  {111, 94},  {105, 92}, {99, 92},  {92, 93},
                                         {87, 95},   {84, 99},   {84, 101},  {87, 105}, {92, 107}, {99, 108},
                                         {105, 108}, {111, 106}, {115, 103}, {117, 100}};
    EXPECT_EQ(p.recorder.chain(), expected);
}

TEST(EllipseFigure, SegmentCountsOfTheSizeClasses) {
    struct Case {
        int rx, ry;
        std::size_t segments;
    };
    // The segment counts are divisors of 120, so the ellipse is stepped in whole multiples of 3
    // degrees and ends exactly where it began.
    const Case cases[] = {{17, 9, 15},   {20, 20, 20},  {40, 30, 24},    {50, 50, 30},
                          {100, 60, 40}, {100, 80, 60}, {100, 100, 120}, {300, 140, 120}};
    for (const Case& c : cases) {
        Placed p({360, 150}, {static_cast<int16_t>(360 - c.rx), static_cast<int16_t>(150 + c.ry)});
        p.ctx().conics.aspect = false;
        p.ctx().conics.polygonSides = 120;
        ellipseFigure(p.ctx(), p.recorder);
        EXPECT_EQ(p.recorder.segments.size(), c.segments) << c.rx << "," << c.ry;
        // The figure closes.
        EXPECT_EQ(p.recorder.segments.front().from, p.recorder.segments.back().to);
    }
}

TEST(EllipseFigure, SquareCornersUprightAndTilted) {
    struct Case {
        uint16_t tilt;
        std::vector<Point> corners;
    };
    const Case cases[] = {
        {0, {{120, 100}, {100, 89}, {80, 100}, {100, 111}, {120, 100}}},
        {45, {{114, 93}, {87, 93}, {86, 107}, {113, 107}, {114, 93}}},
    };
    for (const Case& c : cases) {
        Placed p({100, 100}, {80, 120}, c.tilt);
        // With aspect set the height follows from the width: 20 * 5 / 9 gives 11, although the
        // anchor is 20 rows down. At 45 degrees the corner (120, 100) moves to (114, 93), since 20
        // * 0.707 = 14.1 and 11.1 * 0.707 = 7.9 are cut to 14 and 7.
        p.ctx().conics.aspect = true;
        p.ctx().conics.polygonSides = 4;
        ellipseFigure(p.ctx(), p.recorder);
        EXPECT_EQ(p.recorder.chain(), c.corners) << c.tilt;
    }
}

TEST(EllipseFigure, ZeroSizePolygonGivesZeroLengthSegments) {
    Placed p({100, 100}, {100, 100});
    p.ctx().conics.aspect = true;
    p.ctx().conics.polygonSides = 6;
    ellipseFigure(p.ctx(), p.recorder);
    // Unlike the circle, a polygon of size zero still sends its segments. The draw routine depends
    // on them to stamp the pen at the centre in Final.
    ASSERT_EQ(p.recorder.segments.size(), 6u);
    for (const Segment& s : p.recorder.segments) EXPECT_EQ(s, (Segment{{100, 100}, {100, 100}}));
}

TEST(RectangleFigure, CornersUprightAndTiltedByAHalfTurn) {
    struct Case {
        uint16_t tilt;
        std::vector<Point> corners;
    };
    // The half sizes are 10 and 5. A half turn sends each corner through the centre, so (110, 105)
    // becomes (90, 95) while the order of the corners stays the same.
    const Case cases[] = {
        {0, {{110, 105}, {110, 95}, {90, 95}, {90, 105}, {110, 105}}},
        {180, {{90, 95}, {90, 105}, {110, 105}, {110, 95}, {90, 95}}},
    };
    for (const Case& c : cases) {
        Placed p({100, 100}, {90, 105}, c.tilt);
        rectangleFigure(p.ctx(), p.recorder);
        EXPECT_EQ(p.recorder.chain(), c.corners) << c.tilt;
    }
}

TEST(ArcFigure, AUBesideTheAnchorAndACapThroughIt) {
    struct Case {
        Point anchor;
        std::vector<Point> through;
        Point first, last;
    };
    // The side on which the anchor lies picks the shape. To the left, the arc has its lowest point
    // in the anchor's row and its ends as far above the centre, so it misses the anchor; to the
    // right, it has its top above the centre and ends on the anchor.
    const Case cases[] = {
        {{90, 110}, {{90, 90}, {100, 110}, {110, 90}}, {90, 90}, {110, 90}},
        {{110, 110}, {{90, 110}, {100, 90}, {110, 110}}, {90, 110}, {110, 110}},
    };
    for (const Case& c : cases) {
        Placed p({100, 100}, c.anchor);
        arcFigure(p.ctx(), p.recorder);
        const auto chain = p.recorder.chain();
        ASSERT_EQ(p.recorder.segments.size(), 10u) << c.anchor.x;
        for (std::size_t k = 1; k < chain.size(); ++k) EXPECT_EQ(std::abs(chain[k].x - chain[k - 1].x), 2);
        for (Point q : c.through)
            EXPECT_NE(std::find(chain.begin(), chain.end(), q), chain.end()) << q.x << "," << q.y;
        EXPECT_EQ(chain.front(), c.first);
        EXPECT_EQ(chain.back(), c.last);
    }
}

TEST(ArcFigure, DegenerateAndTooFlatArcsDrawNothing) {
    // In turn: no height, no width, neither, and two arcs 200 columns to a side but only one row
    // high.
    const Point anchors[] = {{80, 100}, {100, 120}, {100, 100}, {-100, 101}, {300, 101}};
    for (Point a : anchors) {
        Placed p({100, 100}, a);
        arcFigure(p.ctx(), p.recorder);
        EXPECT_TRUE(p.recorder.segments.empty()) << a.x << "," << a.y;
    }
}

TEST(ArcFigure, AFlatWideArcBeyondSixteenBitsIsDrawn) {
    // T(400 x 400, 3) = 53,333 does not fit 16 bits; the arc is computed wider.
    Placed p({500, 150}, {100, 153});
    arcFigure(p.ctx(), p.recorder);
    const auto chain = p.recorder.chain();
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), (Point{100, 147}));
    // Column 900 is past the Canvas. The sink receives it as it is, so a sink that draws has to
    // cope with such points.
    EXPECT_EQ(chain.back(), (Point{900, 147}));
    EXPECT_NE(std::find(chain.begin(), chain.end(), Point{500, 153}), chain.end());
    for (Point q : chain) {
        EXPECT_GE(q.y, 147);
        EXPECT_LE(q.y, 153);
    }
}

TEST(ConicFigures, TheCursorIsKeptRightOfAndAboveTheAnchor) {
    using Routine = void (*)(Context&, SegmentSink&);
    const Routine routines[] = {circleFigure, ellipseFigure, rectangleFigure};
    for (Routine r : routines) {
        // The anchor is right of and above the cursor, so the cursor is pulled onto it in both
        // directions and the figure shrinks to size zero.
        Placed p({100, 100}, {150, 80});
        r(p.ctx(), p.recorder);
        EXPECT_EQ(p.ctx().input.cursor, (Point{150, 80}));
    }
    // The arc leaves the cursor where it is.
    Placed arc({100, 100}, {150, 80});
    arcFigure(arc.ctx(), arc.recorder);
    EXPECT_EQ(arc.ctx().input.cursor, (Point{100, 100}));
}

TEST(ConicFigures, AnchorsAtTheLimitsOfTheRangeStayOnTheCanvas) {
    using Draw = void (*)(Context&);
    const Draw routines[] = {drawCircle, drawEllipse, drawArc, drawRectangle};
    const Point anchors[] = {{-32768, 32767}, {32767, -32768}, {-32768, -32768}};
    for (Draw d : routines) {
        for (Point a : anchors) {
            Rig rig;
            // The cursor starts in the top right corner. With the anchor at (32767, -32768) the
            // rule that keeps the cursor right of and above the anchor would carry it far off the
            // Canvas, so the checks below need it held to columns 0 to 719 and rows 0 to 299.
            rig.ctx.input.cursor = {719, 0};
            rig.ctx.input.anchor = a;
            rig.ctx.conics.tiltAngle = tiltTermsOf(33);
            rig.ctx.conics.aspect = false;
            rig.ctx.conics.figureMode = LineMode::Final;
            d(rig.ctx);
            EXPECT_TRUE(test::beyondCanvasIsBlank(rig.machine.display));
            EXPECT_GE(rig.ctx.input.cursor.x, 0);
            EXPECT_LE(rig.ctx.input.cursor.x, 719);
            EXPECT_GE(rig.ctx.input.cursor.y, 0);
            EXPECT_LE(rig.ctx.input.cursor.y, 299);
        }
    }
}

TEST(ConicFigures, CircleAxisPointsStayUnchangedInPreview) {
    Rig rig;
    rig.ctx.input.cursor = {100, 100};
    rig.ctx.input.anchor = {83, 109};
    rig.ctx.conics.figureMode = LineMode::Preview;
    drawCircle(rig.ctx);
    // Two mirrored segments meet at each of these points and treat it alike, so what one inverts
    // the other inverts back. The points off the axes belong to one quadrant only and keep their
    // change.
    for (Point q : {Point{117, 100}, Point{83, 100}, Point{100, 109}, Point{100, 91}})
        EXPECT_EQ(rig.pixel(q.x, q.y), 0) << q.x << "," << q.y;
    EXPECT_EQ(rig.pixel(116, 101), 1);
    EXPECT_EQ(rig.pixel(84, 99), 1);
}

TEST(ConicFigures, ZeroSizeFiguresStampOnlyInFinal) {
    using Draw = void (*)(Context&);
    for (Draw d : {drawRectangle, drawEllipse}) {
        Rig rig;
        rig.ctx.input.cursor = {100, 100};
        rig.ctx.input.anchor = {100, 100};
        rig.ctx.conics.aspect = true;
        // Five is odd on purpose of the check: if each zero-length segment inverted the centre in
        // Preview, the five would not cancel and the blank Canvas below would fail.
        rig.ctx.conics.polygonSides = 5;
        rig.ctx.lines.width = 3;
        rig.ctx.conics.figureMode = LineMode::Preview;
        d(rig.ctx);
        EXPECT_TRUE(test::canvasIs(rig.machine.display, {}));
        rig.ctx.conics.figureMode = LineMode::Final;
        d(rig.ctx);
        EXPECT_TRUE(
            test::canvasIs(rig.machine.display, test::pixelsOf({{99, 100}, {100, 100}, {101, 100}}, 1)));
    }
    Rig circle;
    circle.ctx.input.cursor = circle.ctx.input.anchor = {100, 100};
    circle.ctx.conics.figureMode = LineMode::Final;
    drawCircle(circle.ctx);
    EXPECT_TRUE(test::canvasIs(circle.machine.display, {}));
}

TEST(ConicFigures, APreviewDrawnTwiceLeavesThePicture) {
    using Draw = void (*)(Context&);
    for (Draw d : {drawCircle, drawEllipse, drawArc, drawRectangle}) {
        Rig rig;
        test::paintTestPattern(rig.machine.display);
        const auto before = rig.planesCopy();
        rig.ctx.input.cursor = {300, 140};
        // The cursor is already right of and above the anchor, so the first call does not move it
        // and the second draws the same figure.
        rig.ctx.input.anchor = {180, 230};
        rig.ctx.conics.tiltAngle = tiltTermsOf(21);
        rig.ctx.conics.aspect = false;
        rig.ctx.conics.figureMode = LineMode::Preview;
        d(rig.ctx);
        EXPECT_NE(rig.planesCopy(), before);
        d(rig.ctx);
        EXPECT_EQ(rig.planesCopy(), before);
    }
}

} // namespace
} // namespace miravelt
