#include "block/zoom_window.h"

#include "core/context.h"
#include "core/mark_ledger.h"
#include "core/state/block_buffer_state.h"
#include "display/pixel.h"

#include <algorithm>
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
    void invertBits(int offset, uint16_t mask) const {
        for (uint8_t* plane : bytes)
            storePlaneWord(plane + offset, static_cast<uint16_t>(loadPlaneWord(plane + offset) ^ mask));
    }
    // Columns from to to (inclusive) of row y, a word at a time.
    void invertSpan(int y, int from, int to) const {
        for (int word = from >> 4; word <= to >> 4; ++word) {
            const int first = std::max(from, 16 * word) & 15, last = std::min(to, 16 * word + 15) & 15;
            invertBits(y * RowBytes + 2 * word,
                       static_cast<uint16_t>((0xFFFFu >> first) & (0xFFFFu << (15 - last))));
        }
    }
};

// The outline of the rectangle between two corners (at least two columns and
// two rows apart), each of its pixels inverted once where it lies on the
// Canvas columns and the given rows: the top and bottom rows whole, the
// sides between them.
void xorFrame(const Planes& planes, Point topLeft, Point bottomRight, RowRange rows) {
    const int left = std::max<int>(topLeft.x, 0), right = std::min<int>(bottomRight.x, CanvasWidth - 1);
    for (int y : {int{topLeft.y}, int{bottomRight.y}})
        if (rows.contains(y) && left <= right) planes.invertSpan(y, left, right);
    const int from = std::max(topLeft.y + 1, rows.first), to = std::min(bottomRight.y - 1, rows.last);
    for (int x : {int{topLeft.x}, int{bottomRight.x}}) {
        if (x < 0 || x >= CanvasWidth) continue;
        const PixelAddress a = pixelAddress(x, from);
        for (int y = from; y <= to; ++y) planes.invertBits(a.offset + (y - from) * RowBytes, a.mask());
    }
}

Point at(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

uint8_t* savedPlane(Context& ctx, Plane p) {
    return ctx.blockBuffer.bytes.data() + ZoomSavedPlaneBytes * static_cast<std::size_t>(p);
}

int savedAreaOffset(const ZoomState& zoom) {
    return ZoomSavedFirstRow * RowBytes + zoomGeometry(zoom.side).savedFirstColumn / 8;
}

// Eight source pixels, bit 7 the leftmost, as the two words of their
// FatPixels in one window row (three bits set in each four), in the order
// of their bytes in memory, so that ORing them in is the same on any host.
constexpr std::array<uint32_t, 256> FatPixelPairs = [] {
    std::array<uint32_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        uint32_t pixels = 0; // the 32 window pixels from bit 31 down
        for (unsigned b = 0; b < 8; ++b)
            if (v & (0x80u >> b)) pixels |= 0xE0000000u >> (4 * b);
        const uint32_t first = pixels >> 16, second = pixels & 0xFFFF;
        // Memory bytes: the first word's low byte, its high byte, then the second's.
        t[v] = std::endian::native == std::endian::little
                   ? first | second << 16
                   : (first & 0xFF) << 24 | (first >> 8) << 16 | (second & 0xFF) << 8 | second >> 8;
    }
    return t;
}();

// Two of them as the eight bytes from `first`'s on.
uint64_t inMemoryOrder(uint32_t first, uint32_t second) {
    return std::endian::native == std::endian::little ? first | uint64_t{second} << 32
                                                      : uint64_t{first} << 32 | second;
}

void orBytes(uint8_t* at, uint64_t bytes) {
    uint64_t v;
    std::memcpy(&v, at, 8);
    v |= bytes;
    std::memcpy(at, &v, 8);
}

// Each source row's 48 pixels, gathered from the (up to four) words that hold
// them, become the 12 words of its FatPixels, ORed into three window rows
// eight bytes at a time.
void drawFatPixels(Context& ctx) {
    const ZoomState& zoom = ctx.zoom;
    const Planes planes(ctx.display);
    const int left = zoom.source.x - (ZoomSourceWidth - 1);
    const int firstWord = left >> 4, shift = left & 15;
    // The source lies on the Canvas, and so do the words of its rows.
    const int sourceWords = std::min(4, CanvasWidth / 16 - firstWord);
    for (int r = 0; r < ZoomSourceHeight; ++r) {
        const int sourceOffset = (zoom.source.y + r) * RowBytes + 2 * firstWord;
        const int windowOffset = zoomGeometry(zoom.side).firstFatPixelOffset + r * ZoomCell * RowBytes;
        for (uint8_t* plane : planes.bytes) {
            uint64_t pixels = 0; // the source's 48 pixels from bit 63 down
            for (int k = 0; k < sourceWords; ++k)
                pixels |= uint64_t{loadPlaneWord(plane + sourceOffset + 2 * k)} << (48 - 16 * k);
            pixels <<= shift;
            uint64_t words[3];
            for (int k = 0; k < 3; ++k)
                words[k] = inMemoryOrder(FatPixelPairs[(pixels >> (56 - 16 * k)) & 0xFF],
                                         FatPixelPairs[(pixels >> (48 - 16 * k)) & 0xFF]);
            for (int row = 0; row < 3; ++row)
                for (int k = 0; k < 3; ++k) orBytes(plane + windowOffset + row * RowBytes + 8 * k, words[k]);
        }
    }
}

// The window's frame lies inside the saved area, the source's outside it.
void xorWindowFrame(Context& ctx) {
    const int fx = zoomGeometry(ctx.zoom.side).frameLeft;
    xorFrame(Planes(ctx.display), at(fx, 98), at(fx + 194, 200), ctx.zoom.frameRows);
}
void xorSourceFrame(Context& ctx) {
    const int x = ctx.zoom.source.x, y = ctx.zoom.source.y;
    xorFrame(Planes(ctx.display), at(x - ZoomSourceWidth, y - 1), at(x + 1, y + ZoomSourceHeight),
             ctx.zoom.frameRows);
}

} // namespace

void toggleZoomFrames(Context& ctx) {
    xorWindowFrame(ctx);
    xorSourceFrame(ctx);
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
    // The window's frame goes with the area put back over it.
    xorSourceFrame(ctx);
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
    // Inside the window, on the Canvas.
    xorFrame(Planes(ctx.display), at(cell->x - 1, cell->y - 1), at(cell->x + 3, cell->y + 3),
             RowRange{0, CanvasHeight - 1});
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
