#include "block/zoom_window.h"

#include "core/context.h"
#include "core/mark_ledger.h"
#include "core/state/block_buffer_state.h"
#include "display/pixel.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace miravelt {

namespace {

// Where the FatPixel of the source pixel under a point lies, if the point is inside the source.
std::optional<Point> fatPixelUnder(const ZoomState& zoom, Point p) {
    const int left = zoom.source.x - (ZoomSourceWidth - 1);
    const int top = zoom.source.y;
    if (p.x < left || p.x > zoom.source.x || p.y < top || p.y > top + ZoomSourceHeight - 1)
        return std::nullopt;
    const int wx = zoomGeometry(zoom.side).windowFirstColumn + ZoomCell * (p.x - left);
    const int wy = ZoomWindowFirstRow + ZoomCell * (p.y - top);
    return Point{static_cast<int16_t>(wx), static_cast<int16_t>(wy)};
}

// The three planes, reached directly: every word the window touches lies on
// the Canvas (the frames are clipped to it). The window, its frames and its
// box are marks: the picture under them is put back when it closes.
struct Planes {
    std::array<uint8_t*, 3> bytes;
    explicit Planes(DisplayMemory& display)
        : bytes{display.markPlaneBytes(Plane::Blue).data(), display.markPlaneBytes(Plane::Red).data(),
                display.markPlaneBytes(Plane::Green).data()} {}
    void invert(int x, int y) const {
        const PixelAddress a = pixelAddress(x, y);
        for (uint8_t* plane : bytes)
            storePlaneWord(plane + a.offset,
                           static_cast<uint16_t>(loadPlaneWord(plane + a.offset) ^ a.mask()));
    }
};

// An upright or level line from `from` towards `to`, its end point left out,
// inverted where it lies on the Canvas columns and the given rows.
void xorLine(const Planes& planes, Point from, Point to, RowRange rows) {
    const int dx = (to.x > from.x) - (to.x < from.x);
    const int dy = (to.y > from.y) - (to.y < from.y);
    for (int x = from.x, y = from.y; x != to.x || y != to.y; x += dx, y += dy)
        if (x >= 0 && x < CanvasWidth && rows.contains(y)) planes.invert(x, y);
}

// Four lines, top, right, bottom, left, round the rectangle between two corners.
void xorFrame(const Planes& planes, Point topLeft, Point bottomRight, RowRange rows) {
    const Point topRight{bottomRight.x, topLeft.y};
    const Point bottomLeft{topLeft.x, bottomRight.y};
    xorLine(planes, topLeft, topRight, rows);
    xorLine(planes, topRight, bottomRight, rows);
    xorLine(planes, bottomRight, bottomLeft, rows);
    xorLine(planes, bottomLeft, topLeft, rows);
}

Point at(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

uint8_t* savedPlane(Context& ctx, Plane p) {
    return ctx.blockBuffer.bytes.data() + ZoomSavedPlaneBytes * static_cast<std::size_t>(p);
}

int savedAreaOffset(const ZoomState& zoom) {
    return ZoomSavedFirstRow * RowBytes + zoomGeometry(zoom.side).savedFirstColumn / 8;
}

// Each source pixel becomes a three-bit mask in three window rows; the mask
// turns four places a pixel, so four FatPixels share a word, which is written
// once when its four are gathered.
void drawFatPixels(Context& ctx) {
    const ZoomState& zoom = ctx.zoom;
    const Planes planes(ctx.display);
    const int left = zoom.source.x - (ZoomSourceWidth - 1);
    for (int r = 0; r < ZoomSourceHeight; ++r) {
        const PixelAddress source = pixelAddress(left, zoom.source.y + r);
        int sourceOffset = source.offset;
        uint16_t sourceMask = source.mask();
        int windowOffset = zoomGeometry(zoom.side).firstFatPixelOffset + r * ZoomCell * RowBytes;
        uint16_t windowMask = 0xE000;
        std::array<uint16_t, 3> gathered{};
        for (int c = 0; c < ZoomSourceWidth; ++c) {
            for (std::size_t p = 0; p < 3; ++p)
                if (loadPlaneWord(planes.bytes[p] + sourceOffset) & sourceMask) gathered[p] |= windowMask;
            sourceMask = std::rotr(sourceMask, 1);
            if (sourceMask == 0x8000) sourceOffset += 2;
            windowMask = std::rotr(windowMask, ZoomCell);
            if (windowMask != 0xE000) continue;
            for (std::size_t p = 0; p < 3; ++p) {
                for (int k = 0; k < 3; ++k) {
                    uint8_t* word = planes.bytes[p] + windowOffset + k * RowBytes;
                    storePlaneWord(word, static_cast<uint16_t>(loadPlaneWord(word) | gathered[p]));
                }
                gathered[p] = 0;
            }
            windowOffset += 2;
        }
    }
}

} // namespace

void toggleZoomFrames(Context& ctx) {
    const ZoomState& zoom = ctx.zoom;
    const int fx = zoomGeometry(zoom.side).frameLeft;
    const int x = zoom.source.x, y = zoom.source.y;
    const Planes planes(ctx.display);
    xorFrame(planes, at(fx, 98), at(fx + 194, 200), zoom.frameRows);
    xorFrame(planes, at(x - ZoomSourceWidth, y - 1), at(x + 1, y + ZoomSourceHeight), zoom.frameRows);
}

bool zoomWindowFits(const Context& ctx) {
    const Point source = ctx.input.cursor;
    const bool onCanvas = source.x - (ZoomSourceWidth - 1) >= 0 && source.x < CanvasWidth && source.y >= 0 &&
                          source.y + ZoomSourceHeight - 1 < CanvasHeight;
    return onCanvas && ctx.blockBuffer.bytes.size() >= 3 * ZoomSavedPlaneBytes;
}

ZoomWindow::ZoomWindow(Context& ctx) : ctx_(ctx), mark_(ctx, MarkKind::ZoomWindow) {
    ZoomState& zoom = ctx.zoom;
    const Point source = ctx.input.cursor;
    zoom.source = source;
    zoom.side = zoomSideFor(source.x);
    zoom.inside = false;
    zoom.frameRows = drawableRows(ctx.strip.stripPosition);
    const int offset = savedAreaOffset(zoom);
    for (Plane p : AllPlanes) {
        uint8_t* plane = ctx.display.markPlaneBytes(p).data();
        uint8_t* saved = savedPlane(ctx, p);
        for (int row = 0; row < ZoomSavedRows; ++row) {
            uint8_t* piece = plane + offset + row * RowBytes;
            std::memcpy(saved + row * ZoomSavedRowBytes, piece, ZoomSavedRowBytes);
            std::memset(piece, 0, ZoomSavedRowBytes);
        }
    }
    toggleZoomFrames(ctx);
    drawFatPixels(ctx);
}

void ZoomWindow::close() {
    if (!open_) return;
    open_ = false;
    Context& ctx = ctx_;
    toggleZoomFrames(ctx);
    const int offset = savedAreaOffset(ctx.zoom);
    for (Plane p : AllPlanes) {
        uint8_t* plane = ctx.display.markPlaneBytes(p).data();
        const uint8_t* saved = savedPlane(ctx, p);
        for (int row = 0; row < ZoomSavedRows; ++row)
            std::memcpy(plane + offset + row * RowBytes, saved + row * ZoomSavedRowBytes, ZoomSavedRowBytes);
    }
    mark_.end();
    ctx.zoom.inside = false;
}

void toggleZoomBox(Context& ctx) {
    ZoomState& zoom = ctx.zoom;
    const auto cell = fatPixelUnder(zoom, ctx.input.cursor);
    zoom.inside = cell.has_value();
    if (!cell) return;
    zoom.fatPixel = *cell;
    const Planes planes(ctx.display);
    const int wx = cell->x, wy = cell->y;
    for (int x = wx - 1; x <= wx + 3; ++x) {
        planes.invert(x, wy - 1);
        planes.invert(x, wy + 3);
    }
    for (int y = wy; y <= wy + 2; ++y) {
        planes.invert(wx - 1, y);
        planes.invert(wx + 3, y);
    }
}

void editZoomPixel(Context& ctx) {
    const Point cursor = ctx.input.cursor;
    const auto cell = fatPixelUnder(ctx.zoom, cursor);
    if (!cell) return;
    const uint8_t color = ctx.input.currentColor;
    setPixel(ctx.display, cursor.x, cursor.y, color);
    // The source pixel is the picture's; the FatPixel belongs to the window.
    mirrorPixel(ctx, cursor.x, cursor.y, color);
    // A FatPixel starts at a multiple of four columns, so its three bits share a word.
    const PixelAddress a = pixelAddress(cell->x, cell->y);
    const auto mask = static_cast<uint16_t>(0xE000u >> a.bit);
    for (int k = 0; k < 3; ++k) setMaskedColor(ctx.display, a.offset + k * RowBytes, mask, color);
}

} // namespace miravelt
