#include "tools/hershey_to_fon/glyph_fitting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

namespace miravelt::hershey {

namespace {

// A point in cell units before rounding; Whole is the same after it.
struct Real {
    double x;
    double y;
};

struct Whole {
    int x;
    int y;
    friend bool operator==(const Whole&, const Whole&) = default;
};

// The tolerances tried in turn; the last one always gets below the limit,
// as nothing is left of a curve but its chord.
constexpr std::array<double, 9> ToleranceSteps = {1.0, 1.25, 1.6, 2.0, 2.5, 3.2, 4.0, 6.0, 100.0};

// The distance is to the endless line through a and b: for a = (0, 0), b = (3, 4), p = (3, 0) it
// is 12 / 5 = 2.4. On a closed curve a and b coincide, so the distance to that point is used
// instead of dividing by zero.
double distanceToChord(Real p, Real a, Real b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs(dx * (a.y - p.y) - dy * (a.x - p.x)) / length;
}

// Douglas-Peucker: keeps the points that stray more than the tolerance from
// the chord of the part they lie in.
void keepFarPoints(const std::vector<Real>& points, std::size_t from, std::size_t to, double tolerance,
                   std::vector<bool>& keep) {
    if (to <= from + 1) return;
    double farthest = -1;
    std::size_t at = from;
    for (std::size_t i = from + 1; i < to; ++i) {
        const double d = distanceToChord(points[i], points[from], points[to]);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    // A point exactly at the tolerance is dropped, and with it all others between the two ends.
    if (farthest <= tolerance) return;
    keep[at] = true;
    // Both halves include the point just kept, as it ends one chord and starts the next.
    keepFarPoints(points, from, at, tolerance, keep);
    keepFarPoints(points, at, to, tolerance, keep);
}

std::vector<Real> simplified(const std::vector<Real>& points, double tolerance) {
    // Such a path has no inner point to drop, and an empty one must not reach front() or size() -
    // 1 below.
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    keepFarPoints(points, 0, points.size() - 1, tolerance, keep);
    std::vector<Real> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

// Halves round away from zero, so -2.5 becomes -3. The clamp keeps far-off points from wrapping
// round in the signed byte.
int8_t unit(double v) { return static_cast<int8_t>(std::clamp<long>(std::lround(v), -128, 127)); }

// Whole-unit points of a path: repeated points dropped, and a point in the
// middle of a straight run (same direction on both sides) joined away.
std::vector<Whole> wholePath(const std::vector<Real>& points) {
    std::vector<Whole> path;
    for (const Real& p : points) {
        const Whole w{unit(p.x), unit(p.y)};
        if (!path.empty() && path.back() == w) continue;
        if (path.size() >= 2) {
            const Whole a = path[path.size() - 2];
            const Whole b = path.back();
            const long cross =
                static_cast<long>(b.x - a.x) * (w.y - b.y) - static_cast<long>(b.y - a.y) * (w.x - b.x);
            const long dot =
                static_cast<long>(b.x - a.x) * (w.x - b.x) + static_cast<long>(b.y - a.y) * (w.y - b.y);
            // A zero cross product means the three points lie on one line, and a positive dot
            // product that the path runs on. From (0, 0) and (4, 0) to (8, 0) the dot product is
            // 16, so (8, 0) replaces (4, 0). Turning back to (0, 0) gives -16, and the turning
            // point stays.
            if (cross == 0 && dot > 0)
                path.back() = w;
            else
                path.push_back(w);
            continue;
        }
        path.push_back(w);
    }
    return path;
}

GlyphStrokes strokesOf(const std::vector<std::vector<Real>>& paths, double tolerance) {
    GlyphStrokes strokes;
    std::set<std::tuple<int, int, int, int>> drawn; // either direction
    auto add = [&](Whole a, Whole b) {
        // Strokes count as repeated only if both ends match, in either order; partly overlapping
        // ones are both kept.
        if (drawn.count({a.x, a.y, b.x, b.y}) || drawn.count({b.x, b.y, a.x, a.y})) return;
        drawn.insert({a.x, a.y, b.x, b.y});
        strokes.push_back({static_cast<int8_t>(a.x), static_cast<int8_t>(a.y), static_cast<int8_t>(b.x),
                           static_cast<int8_t>(b.y)});
    };
    for (const auto& points : paths) {
        const std::vector<Whole> path = wholePath(simplified(points, tolerance));
        // A path that shrinks to one point (a full stop) stays a dot.
        if (path.size() == 1) add(path[0], path[0]);
        for (std::size_t i = 1; i < path.size(); ++i) add(path[i - 1], path[i]);
    }
    return strokes;
}

// The glyph's margins; where they leave it no width (the "J" of rowmant.jhf has both at
// -8, left of its strokes), the left and right ends of its strokes instead.
std::pair<double, double> margins(const HersheyGlyph& glyph) {
    std::vector<int> xs;
    for (const Polyline& line : glyph.strokes)
        for (const HersheyPoint& p : line) xs.push_back(p.x);
    if (glyph.right > glyph.left || xs.empty()) return {glyph.left, glyph.right};
    const auto [left, right] = std::ranges::minmax(xs);
    return {left, right};
}

} // namespace

FittedGlyph fitGlyph(const HersheyGlyph& glyph, const FitSettings& settings) {
    const auto [left, right] = margins(glyph);
    const double width = right - left;
    const double trueScaleX = settings.scaleY * settings.pixelAspect;
    const double scaleX = width > 0 ? std::min(trueScaleX, settings.cellWidth / width) : trueScaleX;
    const double centre = (left + right) / 2.0;

    std::vector<std::vector<Real>> paths;
    for (const Polyline& line : glyph.strokes) {
        std::vector<Real>& path = paths.emplace_back();
        for (const HersheyPoint& p : line)
            path.push_back({settings.cellWidth / 2 + (p.x - centre) * scaleX,
                            (HersheyBaseline - p.y) * settings.scaleY});
    }

    FittedGlyph fitted;
    for (double step : ToleranceSteps) {
        fitted.toleranceUsed = settings.tolerance * step;
        fitted.strokes = strokesOf(paths, fitted.toleranceUsed);
        if (fitted.strokes.size() <= MaxGlyphStrokes) break;
    }
    return fitted;
}

FittedFont fitFont(const std::vector<HersheyGlyph>& glyphs, const FitSettings& settings) {
    FittedFont font;
    // Hershey glyph i + 1 goes to slot i. Writing the test as i + 1 < size() also holds for an
    // empty list, where size() - 1 would wrap round.
    for (std::size_t i = 0; i < FontGlyphCount && i + 1 < glyphs.size(); ++i) {
        FittedGlyph fitted = fitGlyph(glyphs[i + 1], settings);
        // Simplifying leaves at least the chord of an open path, so a glyph of very many separate
        // pieces can still exceed the limit.
        if (fitted.strokes.size() > MaxGlyphStrokes) {
            font.error = "glyph " + std::to_string(i + 1) + " needs more than 63 strokes";
            // The font returned here is only partly filled, so error must be looked at before
            // glyphs.
            return font;
        }
        font.glyphs[i] = std::move(fitted.strokes);
        font.tolerances.push_back(fitted.toleranceUsed);
    }
    return font;
}

} // namespace miravelt::hershey
