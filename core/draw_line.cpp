#include "core/draw_line.h"

#include "core/context.h"
#include "core/mark_ledger.h"
#include "display/pixel.h"
#include "display/strip_geometry.h"

#include <algorithm>
#include <array>
#include <bit>

namespace miravelt {

namespace {

// The pixel a walk is on: x and y only for the on-Canvas test, the word offset
// and one-bit mask stepped alongside so that no address is computed again.
struct Pen {
    int x;
    int y;
    int offset;
    uint16_t mask;
};

template <int S> inline void stepX(Pen& pen) {
    if constexpr (S > 0) {
        ++pen.x;
        pen.mask = std::rotr(pen.mask, 1);
        if (pen.mask == 0x8000) pen.offset += 2;
    } else {
        --pen.x;
        pen.mask = std::rotl(pen.mask, 1);
        if (pen.mask == 0x0001) pen.offset -= 2;
    }
}

template <int S> inline void stepY(Pen& pen) {
    pen.y += S;
    pen.offset += S * RowBytes;
}

// The three planes and the rows drawing may touch. Only pixels that pass the
// on-Canvas test are written, and their words lie inside the first 27,600
// bytes of each plane, so the planes are written directly.
class Surface {
  public:
    Surface(std::array<uint8_t*, 3> planes, RowRange rows) : planes_(planes), rows_(rows) {}

    bool onCanvas(const Pen& pen) const {
        return static_cast<unsigned>(pen.x) <= static_cast<unsigned>(CanvasWidth - 1) &&
               rows_.contains(pen.y);
    }

    void invert(const Pen& pen, uint8_t color) const {
        for (int p = 0; p < 3; ++p) {
            if (!(color & (1 << p))) continue;
            uint8_t* word = planes_[p] + pen.offset;
            storePlaneWord(word, static_cast<uint16_t>(loadPlaneWord(word) ^ pen.mask));
        }
    }

    void set(const Pen& pen, uint8_t color) const {
        for (int p = 0; p < 3; ++p) {
            uint8_t* word = planes_[p] + pen.offset;
            const uint16_t value = loadPlaneWord(word);
            storePlaneWord(word, (color & (1 << p)) ? static_cast<uint16_t>(value | pen.mask)
                                                    : static_cast<uint16_t>(value & ~pen.mask));
        }
    }

  private:
    std::array<uint8_t*, 3> planes_;
    RowRange rows_;
};

// Preview: one pixel, XORed, so that the same call again restores it.
struct InvertPlot {
    const Surface& surface;
    uint8_t color;
    void operator()(const Pen& pen) const {
        if (surface.onCanvas(pen)) surface.invert(pen, color);
    }
};

// Final with a width of 1.
struct SetPlot {
    const Surface& surface;
    uint8_t color;
    void operator()(const Pen& pen) const {
        if (surface.onCanvas(pen)) surface.set(pen, color);
    }
};

// Final with a brush of 2h + 1 pixels laid across the major axis: a column for
// an x-major line, a row for a y-major one.
template <bool XMajor> struct BrushPlot {
    const Surface& surface;
    uint8_t color;
    int half;
    void operator()(Pen pen) const {
        for (int i = 0; i < half; ++i) {
            if constexpr (XMajor)
                stepY<-1>(pen);
            else
                stepX<-1>(pen);
        }
        for (int i = 0; i <= 2 * half; ++i) {
            if (surface.onCanvas(pen)) surface.set(pen, color);
            if constexpr (XMajor)
                stepY<1>(pen);
            else
                stepX<1>(pen);
        }
    }
};

// The stepping loop of one octant; the error rule makes the last point of a
// Final segment land on the end point.
template <bool XMajor, int Sx, int Sy, class Plot>
void walk(Pen pen, int major, int minor, int points, const Plot& plot) {
    int err = -(major / 2);
    for (int i = 0; i < points; ++i) {
        plot(pen);
        if constexpr (XMajor)
            stepX<Sx>(pen);
        else
            stepY<Sy>(pen);
        err += minor;
        if (err > 0) {
            if constexpr (XMajor)
                stepY<Sy>(pen);
            else
                stepX<Sx>(pen);
            err -= major;
        }
    }
}

struct Segment {
    Pen start;
    int major;
    int minor;
    LineMode mode;
    uint8_t color;
    int width;
};

template <bool XMajor, int Sx, int Sy> void drawOctant(const Surface& surface, const Segment& s) {
    if (s.mode == LineMode::Preview) {
        // The end point is left out, so a zero-length band draws nothing.
        walk<XMajor, Sx, Sy>(s.start, s.major, s.minor, s.major, InvertPlot{surface, s.color});
    } else if (s.width <= 1) {
        walk<XMajor, Sx, Sy>(s.start, s.major, s.minor, s.major + 1, SetPlot{surface, s.color});
    } else {
        const int half = (std::min(s.width, 7) - 1) / 2;
        walk<XMajor, Sx, Sy>(s.start, s.major, s.minor, s.major + 1,
                             BrushPlot<XMajor>{surface, s.color, half});
    }
}

using OctantRoutine = void (*)(const Surface&, const Segment&);

// Octants 1 to 8: major axis, x step, y step (y grows downwards).
constexpr std::array<OctantRoutine, 8> OctantRoutines = {
    drawOctant<true, +1, -1>, drawOctant<false, +1, -1>, drawOctant<false, -1, -1>, drawOctant<true, -1, -1>,
    drawOctant<true, -1, +1>, drawOctant<false, -1, +1>, drawOctant<false, +1, +1>, drawOctant<true, +1, +1>,
};

} // namespace

void drawLine(Context& ctx, Point start, Point end, LineMode mode) {
    const RowRange rows = drawableRows(ctx.strip.stripPosition);
    DisplayMemory& display = ctx.display;
    uint8_t color = static_cast<uint8_t>(ctx.input.currentColor & 7);
    // An XOR with black would show nothing.
    if (mode == LineMode::Preview && color == 0) color = 7;

    const PixelAddress a = pixelAddress(start.x, start.y);
    const int dx = end.x - start.x;
    const int dy = start.y - end.y;
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    const int octant = lineOctant(dx, dy);
    const bool xMajor = octant == 1 || octant == 4 || octant == 5 || octant == 8;

    const Segment s{{start.x, start.y, a.offset, a.mask()},
                    xMajor ? adx : ady,
                    xMajor ? ady : adx,
                    mode,
                    color,
                    ctx.lines.width};
    const OctantRoutine routine = OctantRoutines[static_cast<std::size_t>(octant - 1)];
    // A Preview is taken away again by drawing it once more: no change of the picture.
    auto plane = [&](Plane p) {
        return (mode == LineMode::Preview ? display.markPlaneBytes(p) : display.planeBytes(p)).data();
    };
    routine(Surface({plane(Plane::Blue), plane(Plane::Red), plane(Plane::Green)}, rows), s);
    // A final line drawn while marks lie in the picture (a freehand stroke
    // under the cursor's pass, text over its preview) is the picture's: the
    // checkpoint gets it too.
    if (mode == LineMode::Final && pictureMarked(ctx)) {
        MarksRecord& record = ctx.machine.marks;
        routine(Surface({record.checkpointPlane(Plane::Blue), record.checkpointPlane(Plane::Red),
                         record.checkpointPlane(Plane::Green)},
                        rows),
                s);
    }
}

} // namespace miravelt
